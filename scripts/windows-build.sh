#!/usr/bin/env bash
# Builds the Windows programs (the program, the admin tool, the two exports and every test
# program, as .exe) into build-windows/ and makes the installer
# build-windows/retaguarda-<version>-setup.exe. The Windows libraries must have been built once
# by scripts/windows-deps.sh (about an hour); this build is incremental.
#   windows-build.sh            build and make the installer
#   windows-build.sh --no-installer
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-env.sh"
if ! win_deps_ready; then
  echo "As bibliotecas para Windows ainda não foram compiladas: rode antes scripts/windows-deps.sh" >&2
  exit 1
fi
win_install_packages >/dev/null

BUILD=${RETAGUARDA_WINDOWS_BUILD_DIR:-$ROOT/build-windows}
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WIN_TOOLCHAIN" -DRETAGUARDA_WINDOWS_PREFIX="$WIN_PREFIX" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/wine-run.sh" >/dev/null
fi
cmake --build "$BUILD"
[ "${1:-}" = "--no-installer" ] && exit 0

# The installation folder as the installer lays it out: programs and DLLs in bin/ (Qt finds its
# plug-ins and translations through qt.conf there), the database scripts in share/retaguarda.
STAGE=$BUILD/instalacao
rm -rf "$STAGE"
cmake --install "$BUILD" --prefix "$STAGE" >/dev/null
BIN=$STAGE/bin
SEARCH=("$WIN_PREFIX/bin" "$(win_gcc_dll_dir)" "$WIN_SYSROOT/lib" "$WIN_SYSROOT/bin")

# Every DLL a program or plug-in loads that is not the system's own, followed through the DLLs.
copy_dlls() {
  local file=$1 dll dir
  for dll in $("$WIN_TRIPLE-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -f "$BIN/$dll" ] && continue
    for dir in "${SEARCH[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$BIN/"
        copy_dlls "$BIN/$dll"
        break
      fi
    done
  done
}
mkdir -p "$BIN/plugins" "$BIN/translations"
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll \
              imageformats/qico.dll sqldrivers/qsqlmysql.dll; do
  mkdir -p "$BIN/plugins/$(dirname "$plugin")"
  cp "$WIN_PREFIX/plugins/$plugin" "$BIN/plugins/$plugin"
done
for file in "$BIN"/*.exe "$BIN"/plugins/*/*.dll; do copy_dlls "$file"; done
cp "$WIN_PREFIX"/translations/qt_pt_BR.qm "$WIN_PREFIX"/translations/qtbase_pt_BR.qm "$BIN/translations/"
printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' > "$BIN/qt.conf"
"$WIN_TRIPLE-strip" "$BIN"/*.exe "$BIN"/*.dll "$BIN"/plugins/*/*.dll

# The licences of what the installer carries, from the source packages it was built from.
LIC=$STAGE/share/doc/retaguarda/licencas
mkdir -p "$LIC"
for src in "$WIN_CACHE"/src/*/debian/copyright; do
  name=$(basename "$(dirname "$(dirname "$src")")")
  cp "$src" "$LIC/${name%%-[0-9]*}.txt"
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$LIC/gcc-mingw-w64.txt" 2>/dev/null || true
cp /usr/share/doc/mingw-w64-common/copyright "$LIC/mingw-w64.txt" 2>/dev/null || true
cp /usr/share/doc/libz-mingw-w64/copyright "$LIC/zlib.txt" 2>/dev/null || true

VERSION=$(sed -n 's/^project(retaguarda VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
makensis -V2 -DVERSAO="$VERSION" -DORIGEM="$STAGE" -DICONE="$BUILD/app/icone/retaguarda.ico" \
  -DSAIDA="$BUILD/retaguarda-$VERSION-setup.exe" "$ROOT/packaging/windows/retaguarda.nsi"
echo "Instalador: $BUILD/retaguarda-$VERSION-setup.exe"
