#!/usr/bin/env bash
# The run script prepares a fresh local database without a password ever showing in a process's
# command line: every command line of the database programs it starts is recorded (through
# stand-ins placed first on PATH), the process list is sampled meanwhile, and afterwards neither
# holds the database password or the demo password the run made. The files holding them must be
# the user's alone.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WORK=$(mktemp -d /tmp/retaguarda-secrets.XXXXXX)
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_DATA_HOME=$WORK/home/.local/share
mkdir -p "$HOME"
for v in $(env | sed -n 's/^\(RETAGUARDA_DB_[A-Z_]*\)=.*/\1/p'); do unset "$v"; done
DB_DIR=$XDG_DATA_HOME/retaguarda/localdb
SAMPLER=
cleanup() {
  [ -n "$SAMPLER" ] && kill "$SAMPLER" 2>/dev/null || true
  "$ROOT/scripts/localdb.sh" stop "$DB_DIR" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# stand-ins that write down their command line and run the real program
mkdir -p "$WORK/bin"
for prog in mariadb mariadb-admin mariadbd mariadb-install-db mysql mysqladmin openssl; do
  real=$(command -v "$prog" || true)
  [ -n "$real" ] || continue
  printf '#!/bin/sh\nprintf "%%s\\n" "$0 $*" >>"%s/argv.log"\nexec %s "$@"\n' "$WORK" "$real" >"$WORK/bin/$prog"
  chmod +x "$WORK/bin/$prog"
done
export PATH=$WORK/bin:$PATH
: >"$WORK/argv.log"

# and the process list, sampled while the script runs
( set +euo pipefail
  while :; do
    cat /proc/[0-9]*/cmdline 2>/dev/null | tr '\0' ' ' >>"$WORK/ps.log"
    echo >>"$WORK/ps.log"
    sleep 0.01
  done ) &
SAMPLER=$!

"$ROOT/scripts/run.sh" --db-only >"$WORK/run.out" 2>&1 || { cat "$WORK/run.out"; echo "run.sh failed"; exit 1; }
kill "$SAMPLER" 2>/dev/null || true; wait "$SAMPLER" 2>/dev/null || true; SAMPLER=

INI=$XDG_CONFIG_HOME/retaguarda.ini
DEMO=$XDG_DATA_HOME/retaguarda/login-demo.txt
dbpass=$(sed -n 's/^password=//p' "$INI")
adminpass=$(sed -n 's/^Senha: //p' "$DEMO")
[ -n "$dbpass" ] && [ -n "$adminpass" ] || { echo "no passwords made"; exit 1; }
fail=0
calls=$(wc -l <"$WORK/argv.log")
[ "$calls" -gt 3 ] || { echo "the stand-ins saw only $calls calls"; fail=1; }
for secret in "$dbpass" "$adminpass"; do
  if grep -qF -- "$secret" "$WORK/argv.log" "$WORK/ps.log"; then
    # say where, not what: the process list holds other programs' command lines too
    echo "a password was on a command line (seen in: $(grep -lF -- "$secret" "$WORK/argv.log" "$WORK/ps.log" | xargs -n1 basename | tr '\n' ' '))"
    grep -F -- "$secret" "$WORK/argv.log" | sed "s/$secret/<senha>/g" | cut -c1-200 | head -3
    fail=1
  fi
done
for f in "$INI" "$DEMO"; do
  mode=$(stat -c %a "$f")
  [ "$mode" = 600 ] || { echo "$f is mode $mode, not 600"; fail=1; }
done
echo "command lines recorded: $calls; process list samples: $(wc -l <"$WORK/ps.log")"
exit $fail
