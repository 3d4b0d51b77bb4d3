# Sourced by the Windows scripts: where the Windows libraries are kept and what builds them.
# The cache is outside the tree, named after the Qt the host has (the cross build uses the host's Qt
# tools, which must be the same version) and the compiler; RETAGUARDA_WINDOWS_CACHE moves it.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WIN_TOOLCHAIN=$ROOT/packaging/windows/mingw-w64.cmake
WIN_TRIPLE=x86_64-w64-mingw32

win_host_qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null | sed 's/+.*//; s/-.*//'
}

WIN_QT_VERSION=${WIN_QT_VERSION:-$(win_host_qt_version)}
WIN_QT_VERSION=${WIN_QT_VERSION:-6.4.2}
WIN_CACHE=${RETAGUARDA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/retaguarda/windows-qt$WIN_QT_VERSION-gcc12}
WIN_PREFIX=$WIN_CACHE/prefix
export RETAGUARDA_WINDOWS_PREFIX=$WIN_PREFIX

# The DLLs of the compiler's own runtime (posix threads) and of the MinGW system root.
win_gcc_dll_dir() {
  dirname "$("$WIN_TRIPLE-g++-posix" -print-file-name=libstdc++-6.dll)"
}
WIN_SYSROOT=/usr/$WIN_TRIPLE

win_deps_ready() { [ -f "$WIN_CACHE/stamps/all.done" ]; }

# Debian packages the Windows scripts need, installed when missing.
WIN_PACKAGES=(g++-mingw-w64-x86-64-posix ninja-build libz-mingw-w64-dev cmake pkg-config dpkg-dev
              qt6-base-dev qt6-base-dev-tools qt6-translations-l10n perl xz-utils
              icoutils nsis wine64 wine xvfb xauth xdotool tango-icon-theme poppler-utils
              mariadb-server mariadb-client locales)
win_install_packages() {
  local missing=() p SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  for p in "${WIN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  # Wine takes the Windows user's regional settings, and the charset of every name it passes
  # (a profile folder "João da Silva"), from LANG: the tests' English (United States) and Portuguese
  # (Brazil) locales must exist.
  if ! locale -a 2>/dev/null | grep -qx 'en_US.utf8' || ! locale -a 2>/dev/null | grep -qx 'pt_BR.utf8'; then
    $SUDO sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/; s/^# *\(pt_BR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    $SUDO locale-gen >/dev/null
  fi
}

# Wine: the 64-bit loader, quiet, without the Mono and Gecko installers' prompts, in a prefix of
# the project's (RETAGUARDA_WINEPREFIX moves it).
WIN_WINE=/usr/lib/wine/wine64
win_wine_env() {
  export WINEPREFIX=${RETAGUARDA_WINEPREFIX:-$WIN_CACHE/wine}
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
  export WINEARCH=win64
}
# A Unix path as Wine's Windows programs see it (drive Z: is the Unix root).
win_path() { local p; p=$(readlink -m "$1"); echo "Z:${p//\//\\}"; }

# Makes the Wine prefix (when missing) as a new Windows user's profile: Wine links the profile's
# Documents, Desktop... to the Linux user's home; they become folders of the prefix's own, so
# nothing a Windows program (or test) writes or removes there reaches the Linux home.
win_make_prefix() {
  [ -f "$WINEPREFIX/.pronto" ] && return 0
  rm -rf "$WINEPREFIX"
  "$WIN_WINE" wineboot --init >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$link" ]; then rm -f "$link"; mkdir -p "$link"; fi
  done
  touch "$WINEPREFIX/.pronto"
}

# A virtual display for Wine, which wants one even for console programs (1366×768, an office's
# screen); its process in XVFB_PID, for the caller's exit trap.
win_start_display() {
  local n
  for n in $(seq "$1" $(( $1 + 60 ))); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
}
