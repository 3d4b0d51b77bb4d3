#!/usr/bin/env bash
# Builds, once, the Windows libraries the program needs, from Debian's source packages, with
# MinGW-w64: the MariaDB client library, libxlsxwriter, GoogleTest, Qt (qtbase with the MySQL
# driver). Everything lands in a cache outside the tree (scripts/windows-env.sh says
# where). Each part leaves a stamp when installed; a run after an interruption skips what is done
# and continues the part it was in (ninja keeps what it compiled). On two cores this takes about
# an hour, most of it qtbase; run it at low priority: nice -n 19 scripts/windows-deps.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-env.sh"

SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
win_install_packages

# Source packages come from the same archive as the binary ones: add its deb-src entry once.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
  $SUDO tee /etc/apt/sources.list.d/retaguarda-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update
fi

WIN_QT_VERSION=$(win_host_qt_version)
mkdir -p "$WIN_CACHE"/{downloads,src,build,stamps} "$WIN_PREFIX"
# The dependencies are built with a copy of the toolchain file kept in the cache, so that nothing
# installed there points into one checkout of the project.
cp "$WIN_TOOLCHAIN" "$WIN_CACHE/mingw-w64.cmake"
TOOLCHAIN=$WIN_CACHE/mingw-w64.cmake
log() { printf '[%s] %s\n' "$(date +%H:%M:%S)" "$*"; }

# The newest source version of a package, or for Qt the exact version of the host's Qt.
source_version() {
  local pkg=$1
  if [[ $pkg == qt6-* ]]; then
    apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | grep "^$WIN_QT_VERSION[-+]" | sort -V | tail -n1
  else
    apt-cache showsrc "$pkg" | awk '/^Version:/{print $2}' | sort -V | tail -n1
  fi
}

# Fetches and unpacks (with Debian's patches) a source package; prints the folder.
unpack() {
  local pkg=$1 ver=$2 dir=$WIN_CACHE/src/$1-${2#*:}
  if [ ! -f "$dir/.unpacked" ]; then
    ( cd "$WIN_CACHE/downloads" && { ls "${pkg}_${ver#*:}.dsc" >/dev/null 2>&1 || apt-get source --download-only "$pkg=$ver" >&2; } )
    rm -rf "$dir"
    dpkg-source --no-check -x "$WIN_CACHE/downloads/${pkg}_${ver#*:}.dsc" "$dir" >&2
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

done_as() { [ "$(cat "$WIN_CACHE/stamps/$1" 2>/dev/null)" = "$2" ]; }
stamp() { echo "$2" > "$WIN_CACHE/stamps/$1"; }

cross_cmake() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DRETAGUARDA_WINDOWS_PREFIX="$WIN_PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$WIN_PREFIX" "$@"
}

# Configures a part once (a later run keeps what ninja compiled), builds and installs it.
cross_part() {
  local name=$1 src=$2; shift 2
  [ -f "$WIN_CACHE/build/$name/build.ninja" ] || cross_cmake -S "$src" -B "$WIN_CACHE/build/$name" "$@" >/dev/null
  cmake --build "$WIN_CACHE/build/$name"
  cmake --install "$WIN_CACHE/build/$name" >/dev/null
}

pc_file() {  # name, version, Cflags, Libs
  mkdir -p "$WIN_PREFIX/lib/pkgconfig"
  cat > "$WIN_PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$WIN_PREFIX
Name: $1
Description: $1 for Windows
Version: $2
Cflags: $3
Libs: $4
EOF
}

# --- MariaDB Connector/C (the client library inside the server's source package) ---
ver=$(source_version mariadb)
if ! done_as mariadb "$ver"; then
  log "cliente MariaDB $ver"
  src=$(unpack mariadb "$ver")
  cross_part mariadb "$src/libmariadb" \
    -DWITH_SSL=SCHANNEL -DWITH_EXTERNAL_ZLIB=ON -DWITH_UNIT_TESTS=OFF -DWITH_CURL=OFF \
    -DINSTALL_LIBDIR=lib -DINSTALL_INCLUDEDIR=include/mariadb -DINSTALL_BINDIR=bin \
    -DINSTALL_PLUGINDIR=lib/plugin -DCLIENT_PLUGIN_CACHING_SHA2_PASSWORD=STATIC \
    -DCLIENT_PLUGIN_SHA256_PASSWORD=STATIC -DCLIENT_PLUGIN_CLIENT_ED25519=STATIC
  # The DLL beside the other DLLs, its import library under the name the linkers look for.
  mkdir -p "$WIN_PREFIX/bin"
  mv -f "$WIN_PREFIX/lib/libmariadb.dll" "$WIN_PREFIX/bin/"
  cp -f "$WIN_PREFIX/lib/liblibmariadb.dll.a" "$WIN_PREFIX/lib/libmariadb.dll.a"
  pc_file libmariadb "${ver#*:}" "-I\${prefix}/include/mariadb" "-L\${prefix}/lib -lmariadb"
  stamp mariadb "$ver"
fi

# --- libxlsxwriter (static, its own minizip, the MinGW zlib) ---
ver=$(source_version libxlsxwriter)
if ! done_as xlsxwriter "$ver"; then
  log "libxlsxwriter $ver"
  src=$(unpack libxlsxwriter "$ver")
  cross_part xlsxwriter "$src" -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  pc_file xlsxwriter "${ver%%-*}" "-I\${prefix}/include" "-L\${prefix}/lib -lxlsxwriter -lz"
  stamp xlsxwriter "$ver"
fi

# --- GoogleTest ---
ver=$(source_version googletest)
if ! done_as googletest "$ver"; then
  log "GoogleTest $ver"
  src=$(unpack googletest "$ver")
  cross_part googletest "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  stamp googletest "$ver"
fi

# --- Qt: qtbase with what the program uses (Widgets, PrintSupport, Sql with the MySQL driver,
# Test). No Direct2D platform (the Windows one serves) and no JPEG (the program shows
# PNG pictures). Tablets are off because Debian's source leaves out their header; OpenGL
# stays on because the Windows platform plugin of 6.4 does not compile without it. ---
ver=$(source_version qt6-base)
if ! done_as qtbase "$ver"; then
  log "qtbase $ver"
  src=$(unpack qt6-base "$ver")
  # Without Direct2D, qtbase 6.4 leaves the DirectWrite font engine and font database out of QtGui,
  # but the printing engine and the Windows platform still call them: they take their GDI paths
  # then, as their own #if intend.
  sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' \
    "$src/src/printsupport/platform/windows/qprintengine_win.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
  cross_part qtbase "$src" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF \
      -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=ON -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF \
      -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_ibase=OFF \
      -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF -DFEATURE_sql_mysql=ON \
      -DMySQL_INCLUDE_DIR="$WIN_PREFIX/include/mariadb" -DMySQL_LIBRARY="$WIN_PREFIX/lib/libmariadb.dll.a"
  stamp qtbase "$ver"
fi

# Qt's own texts in Portuguese: the .qm files are the same on every system; the host's package has them.
mkdir -p "$WIN_PREFIX/translations"
cp /usr/share/qt6/translations/qt_pt_BR.qm /usr/share/qt6/translations/qtbase_pt_BR.qm "$WIN_PREFIX/translations/"

touch "$WIN_CACHE/stamps/all.done"
log "Bibliotecas para Windows prontas em $WIN_CACHE"
