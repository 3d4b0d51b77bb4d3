# What a workstation gets (`cmake --install`, or the .deb below) besides the programs, which
# app/, app/acerto/, app/receber/ and app/admin/ install with the program's icon: the menu entry, the manual pages, the
# reference structure of the database with its upgrade scripts, and the package's documents.
# Nothing else has an install rule: libraries, tests, benchmarks and test helpers stay in the build.
set(PACOTE_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(PACOTE_GERADO ${CMAKE_BINARY_DIR}/packaging)

install(FILES ${PACOTE_DIR}/retaguarda.desktop DESTINATION share/applications)

# Read where the program is installed: a database is made or brought up to date from them.
# A directory rule is read when installing, so upgrade scripts added since configuring come too.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/retaguarda
        FILES_MATCHING PATTERN "schema.sql" PATTERN "upgrade-*.sql")

# The changelog's newest entry is the version being packaged: a release edits both together.
file(STRINGS ${PACOTE_DIR}/changelog PACOTE_ENTRADA LIMIT_COUNT 1)
if(NOT PACOTE_ENTRADA MATCHES "^retaguarda \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not version ${PROJECT_VERSION}")
endif()
# Debian wants these gzip-compressed without a time stamp (gzip -n), so that builds repeat.
function(retaguarda_gzip origem destino)
  file(MAKE_DIRECTORY ${PACOTE_GERADO})
  execute_process(COMMAND gzip -9nc ${origem} OUTPUT_FILE ${destino} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "gzip ${origem} failed")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${origem})
endfunction()
retaguarda_gzip(${PACOTE_DIR}/changelog ${PACOTE_GERADO}/changelog.gz)
install(FILES ${PACOTE_DIR}/copyright ${PACOTE_GERADO}/changelog.gz DESTINATION share/doc/retaguarda)
foreach(programa retaguarda retaguarda-acerto retaguarda-receber retaguarda-admin)
  configure_file(${PACOTE_DIR}/${programa}.1 ${PACOTE_GERADO}/${programa}.1 @ONLY)
  retaguarda_gzip(${PACOTE_GERADO}/${programa}.1 ${PACOTE_GERADO}/${programa}.1.gz)
  install(FILES ${PACOTE_GERADO}/${programa}.1.gz DESTINATION share/man/man1)
endforeach()

# The .deb (cpack in a build folder; scripts/package.sh makes a release build of it). Its
# dependencies are the Debian packages of the libraries the programs link (dpkg-shlibdeps reads
# them from the binaries) and what is loaded at run time, which no binary names: the database
# driver plug-in and the fonts the main window and the reports ask for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME retaguarda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Equipe RETAGUARDA <retaguarda@example.com>")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "back office of a route-sales business
RETAGUARDA keeps the registers (customers, products, kits, users, vehicles),
the routes with their stock, the sale cards, the sellers' connections and the
settlement of each returned route with its printed reports, on a shared
MariaDB or MySQL database.
.
retaguarda-acerto prints a route's settlement as JSON for accounting;
retaguarda-receber prints what customers owe, by age, as JSON;
retaguarda-admin makes the database, brings it up to date, checks its
structure and creates users.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql, fonts-dejavu-core, fonts-liberation, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package as a workstation gets it: tests/scripts/package_check.sh.
if(TARGET retaguarda AND TARGET retaguarda-acerto AND TARGET retaguarda-receber AND TARGET retaguarda-admin)
  add_test(NAME package_check
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/package_check.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  set_tests_properties(package_check PROPERTIES TIMEOUT 600)
endif()
