# What a Windows workstation gets: the programs (bin/, with the DLLs and Qt plug-ins that
# scripts/windows-build.sh gathers beside them) and the database's reference structure with its
# upgrade scripts (share/retaguarda, where retaguarda-admin looks for them). The installer is made
# by scripts/windows-build.sh from that folder and packaging/windows/retaguarda.nsi.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/retaguarda
        FILES_MATCHING PATTERN "schema.sql" PATTERN "upgrade-*.sql")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/retaguarda)
