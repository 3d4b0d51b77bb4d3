#!/usr/bin/env bash
# The .deb as a workstation gets it. Made with cpack from this build folder (whose programs the
# test command has just built, so nothing is compiled twice), unpacked into a throwaway root with
# dpkg -x: it holds exactly the programs, the menu entry, the icon, the manual pages, the database
# structure with every upgrade script and the documents; the installed programs answer --version
# and --help on Qt from the system, with no display, no database and no LD_LIBRARY_PATH; the
# package depends on the Debian package of every library they link, on no -dev package; and the
# menu entry and the package pass desktop-file-validate and lintian (no errors; warnings shown).
#   package_check.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
ROOT=$2
WORK=$(mktemp -d /tmp/retaguarda-package.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1; then
  cat "$WORK/cpack.log" >&2
  fail "cpack"
fi
DEB=$(echo "$WORK"/out/retaguarda_*.deb)
[ -f "$DEB" ] || fail "no retaguarda_*.deb in $WORK/out"
dpkg-deb -f "$DEB" >"$WORK/control"
cat "$WORK/control"
VERSION=$(dpkg-deb -f "$DEB" Version)
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
dpkg -x "$DEB" "$WORK/root"

# exactly these files, as files (no link into the build machine)
{
  printf '%s\n' usr/bin/retaguarda usr/bin/retaguarda-acerto usr/bin/retaguarda-admin usr/bin/retaguarda-receber usr/share/applications/retaguarda.desktop \
    usr/share/doc/retaguarda/changelog.gz usr/share/doc/retaguarda/copyright \
    usr/share/icons/hicolor/{16x16,22x22,24x24,32x32}/apps/retaguarda.png \
    usr/share/icons/hicolor/scalable/apps/retaguarda.svg \
    usr/share/man/man1/retaguarda.1.gz usr/share/man/man1/retaguarda-acerto.1.gz \
    usr/share/man/man1/retaguarda-admin.1.gz usr/share/man/man1/retaguarda-receber.1.gz \
    usr/share/retaguarda/schema.sql
  (cd "$ROOT/data" && ls upgrade-*.sql | sed 's|^|usr/share/retaguarda/|')
} | sort >"$WORK/expected"
(cd "$WORK/root" && find . ! -type d | sed 's|^\./||' | sort) >"$WORK/installed"
diff -u "$WORK/expected" "$WORK/installed" || fail "installed files differ from the expected list"
[ -z "$(find "$WORK/root" -type l)" ] || fail "symbolic links in the package"
cmp "$ROOT/data/schema.sql" "$WORK/root/usr/share/retaguarda/schema.sql" || fail "schema.sql differs"

# the installed programs, in a bare environment
BIN=$WORK/root/usr/bin
for prog in "$BIN"/*; do
  if readelf -d "$prog" | grep -qE 'RPATH|RUNPATH'; then fail "$prog has a run path"; fi
  if ldd "$prog" | grep -q 'not found'; then ldd "$prog" >&2; fail "$prog misses a library"; fi
done
bare() { env -i PATH=/usr/bin:/bin HOME="$WORK/home" "$@"; }
[ "$(bare "$BIN/retaguarda" --version)" = "retaguarda $VERSION" ] || fail "retaguarda --version"
bare "$BIN/retaguarda" --help | grep -q '^Uso: retaguarda' || fail "retaguarda --help"
[ "$(bare "$BIN/retaguarda-acerto" --version)" = "retaguarda-acerto $VERSION" ] || fail "retaguarda-acerto --version"
bare "$BIN/retaguarda-acerto" --help >"$WORK/help"
grep -q '^Uso: retaguarda-acerto --rota R' "$WORK/help" || { cat "$WORK/help"; fail "retaguarda-acerto --help"; }
[ "$(bare "$BIN/retaguarda-receber" --version)" = "retaguarda-receber $VERSION" ] || fail "retaguarda-receber --version"
bare "$BIN/retaguarda-receber" --help | grep -q '^Uso: retaguarda-receber --data AAAA-MM-DD' || fail "retaguarda-receber --help"
[ "$(bare "$BIN/retaguarda-admin" --version)" = "retaguarda-admin $VERSION" ] || fail "retaguarda-admin --version"
bare "$BIN/retaguarda-admin" --help | grep -q '^Uso: retaguarda-admin' || fail "retaguarda-admin --help"
# the admin tool finds the installed structure beside it (a bad --dados is the only other way)
bare env RETAGUARDA_DB_PORT=1 RETAGUARDA_DB_TIMEOUT=5 "$BIN/retaguarda-admin" criar-banco 2>"$WORK/admin" && fail "retaguarda-admin criar-banco without a database"
if grep -q 'Não encontrei schema.sql' "$WORK/admin"; then cat "$WORK/admin"; fail "retaguarda-admin does not find share/retaguarda"; fi

# Depends: every library the programs link (its package here), the driver plug-in, no -dev package
depends=" $(echo "$DEPENDS" | sed 's/([^)]*)//g; s/[,|]/ /g') "
for lib in $(readelf -d "$BIN"/* | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u); do
  pkgs=$(dpkg -S "*/$lib" 2>/dev/null | cut -d: -f1 | tr ', ' '\n\n' | sort -u)
  [ -n "$pkgs" ] || fail "no package holds $lib"
  found=
  for p in $pkgs; do [[ "$depends" == *" $p "* ]] && found=$p; done
  [ -n "$found" ] || fail "$lib ($pkgs) is not in Depends: $DEPENDS"
done
[[ "$depends" == *" libqt6sql6-mysql "* ]] || fail "Depends lacks the MySQL driver plug-in"
if [[ "$depends" =~ -dev[[:space:]] ]]; then fail "Depends names a -dev package: $DEPENDS"; fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$WORK/root/usr/share/applications/retaguarda.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: menu entry not checked"
fi

# lintian: errors fail, everything else is shown (it complains about running as root: dropped)
if ! lintian --fail-on error --tag-display-limit 0 "$DEB" >"$WORK/lintian" 2>&1; then
  cat "$WORK/lintian" >&2
  fail "lintian reports errors"
fi
grep -v 'root privileges' "$WORK/lintian" || true
echo "package ok: $(basename "$DEB")"
