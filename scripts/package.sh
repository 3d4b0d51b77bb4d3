#!/usr/bin/env bash
# Makes the Debian package of RETAGUARDA: a Release build of its own (build-package/, or
# RETAGUARDA_PACKAGE_DIR) of the programs only, with Debian's hardening flags, then cpack.
# Prints the .deb's path. The build needs the packages scripts/setup.sh installs.
# Install it on a workstation with: apt install ./retaguarda_*.deb
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DIR=${RETAGUARDA_PACKAGE_DIR:-$ROOT/build-package}
cd "$ROOT"
LAUNCHER=()
if command -v ccache >/dev/null; then LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# The flags a Debian package is built with (no -g: the package carries no debugging symbols).
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" | sed 's/\(^\| \)-g\( \|$\)/ /'; }
export CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" LDFLAGS=$(flags LDFLAGS)
# Installing must not build the tests: only the programs are installed.
cmake -S "$ROOT" -B "$DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${LAUNCHER[@]}" >/dev/null
cmake --build "$DIR" -j"$(nproc)" --target retaguarda retaguarda-acerto retaguarda-receber retaguarda-admin
rm -f "$DIR"/retaguarda_*.deb
(cd "$DIR" && cpack -G DEB >/dev/null)
ls "$DIR"/retaguarda_*.deb
