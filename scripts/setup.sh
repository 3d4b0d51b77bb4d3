#!/usr/bin/env bash
# Installs what the program needs from Debian (only what is missing) and builds it into build/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-mysql libmariadb-dev libgl-dev
  libxlsxwriter-dev
  libgtest-dev libbenchmark-dev
  mariadb-server mariadb-client galera-4 rsync
  tango-icon-theme qt6-translations-l10n
  fonts-liberation fonts-dejavu-core
  poppler-utils openssl unzip
  dpkg-dev file lintian desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# RETAGUARDA_BUILD_TARGETS narrows the build (the run script builds only the programs);
# RETAGUARDA_BUILD_LOG keeps the compiler's output in a file, shown only when the build fails.
targets=()
for t in ${RETAGUARDA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
if [ -n "${RETAGUARDA_BUILD_LOG:-}" ]; then
  if ! cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}" >"$RETAGUARDA_BUILD_LOG" 2>&1; then
    tail -n 40 "$RETAGUARDA_BUILD_LOG" >&2
    echo "A compilação falhou; veja $RETAGUARDA_BUILD_LOG" >&2
    exit 1
  fi
else
  cmake --build "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
fi
