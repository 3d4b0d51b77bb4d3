# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads). The libraries built for
# Windows (scripts/windows-deps.sh) are found under RETAGUARDA_WINDOWS_PREFIX, given on the command
# line or in the environment (the environment reaches CMake's own try-compile projects too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

if(NOT RETAGUARDA_WINDOWS_PREFIX)
  set(RETAGUARDA_WINDOWS_PREFIX "$ENV{RETAGUARDA_WINDOWS_PREFIX}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RETAGUARDA_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
if(RETAGUARDA_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${RETAGUARDA_WINDOWS_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${RETAGUARDA_WINDOWS_PREFIX})
  # pkg-config answers for the Windows libraries, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} "${RETAGUARDA_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
