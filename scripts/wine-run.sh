#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, finding the DLLs of Qt, the client library and
# the compiler where the build left them (the installer puts them beside the programs instead).
# The test command of the Windows build runs every test program through this script.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/windows-env.sh"
win_wine_env
export WINEPATH="$(win_path "$WIN_PREFIX/bin");$(win_path "$(win_gcc_dll_dir)");$(win_path "$WIN_SYSROOT/lib")"
export QT_PLUGIN_PATH=$(win_path "$WIN_PREFIX/plugins")
exec "$WIN_WINE" "$@"
