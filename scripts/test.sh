#!/usr/bin/env bash
# Sets up, builds, starts a throwaway MariaDB with MySQL 8's default sql_mode, loads the schema and
# runs every test. The server is stopped whatever happens.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export RETAGUARDA_BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"

DBDIR=$(mktemp -d /tmp/retaguarda-testdb.XXXXXX)
CLUSTERDIR=$(mktemp -d /tmp/retaguarda-cluster.XXXXXX)
cleanup() {
  "$ROOT/scripts/localdb.sh" stop "$DBDIR" || true
  "$ROOT/scripts/galera.sh" stop "$CLUSTERDIR" || true
  rm -rf "$DBDIR" "$CLUSTERDIR"
}
trap cleanup EXIT INT TERM

PORT=$("$ROOT/scripts/localdb.sh" freeport)
MYSQL8_MODE="ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"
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

# The tests of several servers: a three-node Galera cluster on loopback, its nodes on
# CLUSTERBASE+1..3, holding the reference structure and the demonstration data.
CLUSTERBASE=$("$ROOT/scripts/galera.sh" freebase)
"$ROOT/scripts/galera.sh" start "$CLUSTERDIR" "$CLUSTERBASE"
mariadb --no-defaults --socket="$CLUSTERDIR/n1/mysqld.sock" -uroot <<SQL
CREATE DATABASE retaguarda_cluster CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
CREATE USER 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
GRANT ALL PRIVILEGES ON *.* TO 'retaguarda'@'127.0.0.1';
SQL
mariadb --no-defaults --socket="$CLUSTERDIR/n1/mysqld.sock" -uroot retaguarda_cluster <"$ROOT/data/schema.sql"
mariadb --no-defaults --socket="$CLUSTERDIR/n1/mysqld.sock" -uroot retaguarda_cluster <"$ROOT/data/demo.sql"
export RETAGUARDA_TEST_CLUSTER_HOSTS="127.0.0.1:$((CLUSTERBASE + 1)),127.0.0.1:$((CLUSTERBASE + 2)),127.0.0.1:$((CLUSTERBASE + 3))"
export RETAGUARDA_TEST_CLUSTER_DIR=$CLUSTERDIR RETAGUARDA_TEST_CLUSTER_DB=retaguarda_cluster

export RETAGUARDA_DB_HOST=127.0.0.1 RETAGUARDA_DB_PORT=$PORT RETAGUARDA_DB_NAME=retaguarda_test
export RETAGUARDA_DB_USER=retaguarda RETAGUARDA_DB_PASSWORD=$PASSWORD
# Lets the connection tests stop and restart this server.
export RETAGUARDA_TEST_DBCTL="$ROOT/scripts/localdb.sh"
export RETAGUARDA_TEST_DBDIR=$DBDIR
export RETAGUARDA_TEST_SQL_MODE=$MYSQL8_MODE
export QT_QPA_PLATFORM=offscreen

cd "$RETAGUARDA_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
