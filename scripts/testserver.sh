# Sourced by the test commands: a throwaway MariaDB on a free loopback port with MySQL 8's default
# sql_mode (so the program's own session override is exercised), its test database holding the
# reference structure, and the RETAGUARDA_DB_* variables that reach it. The caller stops it with
# stop_test_server (test.sh and windows-test.sh do in their exit trap).
MYSQL8_MODE="ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"

start_test_server() {
  DBDIR=$(mktemp -d /tmp/retaguarda-testdb.XXXXXX)
  PORT=$("$ROOT/scripts/localdb.sh" freeport)
  "$ROOT/scripts/localdb.sh" start "$DBDIR" "$PORT" "$MYSQL8_MODE"
  PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
  mariadb --no-defaults --socket="$DBDIR/mysqld.sock" -uroot <<SQL
CREATE DATABASE retaguarda_test CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE USER 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
CREATE USER 'retaguarda'@'localhost' IDENTIFIED BY '$PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'retaguarda'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'retaguarda'@'localhost';
SQL
  mariadb --no-defaults --socket="$DBDIR/mysqld.sock" -uroot retaguarda_test <"$ROOT/data/schema.sql"
  export RETAGUARDA_DB_HOST=127.0.0.1 RETAGUARDA_DB_PORT=$PORT RETAGUARDA_DB_NAME=retaguarda_test
  export RETAGUARDA_DB_USER=retaguarda RETAGUARDA_DB_PASSWORD=$PASSWORD
  export RETAGUARDA_TEST_SQL_MODE=$MYSQL8_MODE
}

stop_test_server() {
  [ -n "${DBDIR:-}" ] || return 0
  "$ROOT/scripts/localdb.sh" stop "$DBDIR" || true
  rm -rf "$DBDIR"
}
