#!/usr/bin/env bash
# The Windows programs tested as Windows programs: builds them (scripts/windows-build.sh, after the
# libraries of scripts/windows-deps.sh), starts a throwaway MariaDB on loopback as the Linux tests
# do, and runs every Windows test program under Wine on a virtual display with the offscreen
# platform, then the installer's smoke walk (scripts/windows-smoke.sh). Arguments go to ctest.
# The test programs that stop, freeze or kill the server through Linux signals are Linux-only
# (LINUX_ONLY in their CMakeLists.txt).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-env.sh"
"$ROOT/scripts/windows-build.sh"
BUILD=${RETAGUARDA_WINDOWS_BUILD_DIR:-$ROOT/build-windows}

source "$ROOT/scripts/testserver.sh"
XVFB_PID=
cleanup() {
  stop_test_server
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && WINEPREFIX=$WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
}
trap cleanup EXIT INT TERM
start_test_server

win_start_display 90

# The tests' Wine prefix, made once; its user is "João da Silva", so every test runs with a profile
# folder (settings, layout, exports, PDFs) whose name has accents and spaces.
win_wine_env
export USER="João da Silva" LOGNAME="João da Silva"
win_make_prefix

# A Windows program does not control the Linux server.
unset RETAGUARDA_TEST_DBCTL RETAGUARDA_TEST_DBDIR
export QT_QPA_PLATFORM=offscreen
# Qt's offscreen platform for Windows reads its fonts from one folder (on Windows the real platform
# asks the system): this machine's own, so the reports' column grid is what Linux has.
mkdir -p "$BUILD/fontes"
cp -u /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$BUILD/fontes/"
export QT_QPA_FONTDIR=$(win_path "$BUILD/fontes")
# The tests read PDFs and workbooks with this machine's own pdftotext and unzip.
export RETAGUARDA_TEST_TOOLS='Z:\usr\bin'
(cd "$BUILD" && ctest --output-on-failure -j"$(nproc)" "$@")

[ $# -eq 0 ] && "$ROOT/scripts/windows-smoke.sh"
exit 0
