#!/usr/bin/env bash
# Makes the Debian package of RETAGUARDA: a Release build of its own (build-package/, or
# RETAGUARDA_PACKAGE_DIR) of the two programs only, then cpack. Prints the .deb's path.
# Install it on a workstation with: apt install ./retaguarda_*.deb
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DIR=${RETAGUARDA_PACKAGE_DIR:-$ROOT/build-package}
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# Installing must not build the tests: only the programs are installed.
cmake -S "$ROOT" -B "$DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$DIR" -j"$(nproc)" --target retaguarda retaguarda-acerto
rm -f "$DIR"/retaguarda_*.deb
(cd "$DIR" && cpack -G DEB >/dev/null)
ls "$DIR"/retaguarda_*.deb
