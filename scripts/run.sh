#!/usr/bin/env bash
# Sets up, builds and runs RETAGUARDA. With no database configured (no RETAGUARDA_DB_* variables
# and no retaguarda.ini of the user's), it runs a MariaDB of its own on loopback, kept under the
# user's data folder, and loads the reference structure and a demo data set the first time.
#   run.sh [program arguments]   set up, build, prepare the database, run
#   run.sh --db-only             only prepare the local database (no set-up, no build, no program)
# Passwords reach the database client through its standard input, never its command line, where
# any local user could read them in the process list.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export RETAGUARDA_BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
DB_ONLY=0
if [ "${1:-}" = "--db-only" ]; then DB_ONLY=1; shift; fi
# The set-up (packages, configure, build) runs only when something changed since it last succeeded:
# the package list (setup.sh), or a source or CMake file, or a folder's list of files. Checking
# that is a look at file times, a few milliseconds; the set-up itself takes seconds even when idle.
SETUP_STAMP="$RETAGUARDA_BUILD_DIR/.run-setup-stamp"
setup_needed() {
  [ -f "$SETUP_STAMP" ] && [ -f "$RETAGUARDA_BUILD_DIR/CMakeCache.txt" ] || return 0
  [ -x "$RETAGUARDA_BUILD_DIR/app/retaguarda" ] && [ -x "$RETAGUARDA_BUILD_DIR/app/acerto/retaguarda-acerto" ] || return 0
  [ "$ROOT/scripts/setup.sh" -nt "$SETUP_STAMP" ] && return 0
  local changed
  changed=$(find "$ROOT" \( -path "$RETAGUARDA_BUILD_DIR" -o -path "$ROOT/.git" \) -prune -o -newer "$SETUP_STAMP" \
    \( -type d -o -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' -o -name '*.cmake' -o -name '*.qrc' \
    -o -name '*.in' \) -print -quit)
  [ -n "$changed" ]
}
if [ "$DB_ONLY" != 1 ] && setup_needed; then
  echo "Preparando o RETAGUARDA (pacotes e compilação; a primeira vez demora)..."
  mkdir -p "$RETAGUARDA_BUILD_DIR"
  # the time before the set-up: a file changed while it ran is seen at the next start
  stamp_new="$SETUP_STAMP.$$"
  touch "$stamp_new"
  if RETAGUARDA_BUILD_TARGETS="retaguarda retaguarda-acerto" \
    RETAGUARDA_BUILD_LOG="${RETAGUARDA_BUILD_DIR}/build-run.log" "$ROOT/scripts/setup.sh"; then
    mv -f "$stamp_new" "$SETUP_STAMP"
  else
    rm -f "$stamp_new"
    exit 1
  fi
fi

CONFIG_DIR=${XDG_CONFIG_HOME:-$HOME/.config}
INI="$CONFIG_DIR/retaguarda.ini"
DATA_DIR=${XDG_DATA_HOME:-$HOME/.local/share}/retaguarda
DB_DIR="$DATA_DIR/localdb"

configured_by_user() {
  env | grep -qE '^RETAGUARDA_DB_(HOST|PORT|NAME|USER|PASSWORD)=' && return 0
  [ -f "$INI" ] && ! grep -q '^managed_by=run.sh' "$INI"
}

ini_value() { sed -n "s/^$1=//p" "$INI" | head -n 1; }

start_local_db() {
  local port first=0
  if [ ! -f "$DB_DIR/port" ]; then first=1; fi
  port=$(cat "$DB_DIR/port" 2>/dev/null || "$ROOT/scripts/localdb.sh" freeport)
  if ! mariadb-admin --no-defaults --socket="$DB_DIR/mysqld.sock" -uroot ping >/dev/null 2>&1; then
    if (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then port=$("$ROOT/scripts/localdb.sh" freeport); fi
    echo "Iniciando o banco de dados local na porta $port..."
    "$ROOT/scripts/localdb.sh" start "$DB_DIR" "$port"
  fi
  if [ "$first" = 1 ] || [ ! -f "$INI" ]; then
    local dbpass adminpass
    dbpass=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    adminpass=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Z0-9' | head -c 10)
    local sql=(mariadb --no-defaults --socket="$DB_DIR/mysqld.sock" -uroot)
    if ! "${sql[@]}" -e "USE retaguarda" 2>/dev/null; then
      "${sql[@]}" -e "CREATE DATABASE retaguarda CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
      "${sql[@]}" retaguarda <"$ROOT/data/schema.sql"
      "${sql[@]}" retaguarda <"$ROOT/data/demo.sql"
      # Every demo user gets a password of its own; only the SUPER user's is shown.
      "${sql[@]}" retaguarda <<SQL
UPDATE usuarios SET senha = UPPER(LEFT(SHA2(CONCAT(RAND(), id), 256), 10)) WHERE senha IS NULL;
UPDATE usuarios SET senha = '$adminpass' WHERE login = 'ADMIN';
SQL
      umask 077
      printf 'Usuário: ADMIN\nSenha: %s\n' "$adminpass" >"$DATA_DIR/login-demo.txt"
      chmod 600 "$DATA_DIR/login-demo.txt"
    fi
    "${sql[@]}" <<SQL
CREATE USER IF NOT EXISTS 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$dbpass';
ALTER USER 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$dbpass';
GRANT SELECT, INSERT, UPDATE, DELETE ON retaguarda.* TO 'retaguarda'@'127.0.0.1';
SQL
    mkdir -p "$CONFIG_DIR"
    umask 077
    cat >"$INI" <<INI
[database]
managed_by=run.sh
host=127.0.0.1
port=$port
name=retaguarda
user=retaguarda
password=$dbpass
INI
    chmod 600 "$INI"
  elif [ "$(ini_value port)" != "$port" ]; then
    sed -i "s/^port=.*/port=$port/" "$INI"
  fi
  # a local database made by an earlier version gets the tables and indexes added since (safe to run again)
  for up in "$ROOT"/data/upgrade-*.sql; do
    mariadb --no-defaults --socket="$DB_DIR/mysqld.sock" -uroot retaguarda <"$up"
  done
}

if configured_by_user; then
  echo "Usando o banco de dados configurado."
else
  mkdir -p "$DATA_DIR"
  start_local_db
  echo
  echo "Banco de dados local: $DB_DIR (porta $(ini_value port))."
  if [ -f "$DATA_DIR/login-demo.txt" ]; then
    echo "Para entrar no sistema de demonstração:"
    sed 's/^/  /' "$DATA_DIR/login-demo.txt"
    echo "  (guardado em $DATA_DIR/login-demo.txt)"
  fi
  echo
fi

[ "$DB_ONLY" = 1 ] && exit 0
exec "$RETAGUARDA_BUILD_DIR/app/retaguarda" "$@"
