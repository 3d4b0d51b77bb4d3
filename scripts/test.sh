#!/usr/bin/env bash
# Sets up, builds, starts a throwaway MariaDB with MySQL 8's default sql_mode, loads the schema and
# runs every test. The server is stopped whatever happens.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export RETAGUARDA_BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"

source "$ROOT/scripts/testserver.sh"
CLUSTERDIR=$(mktemp -d /tmp/retaguarda-cluster.XXXXXX)
cleanup() {
  stop_test_server
  "$ROOT/scripts/galera.sh" stop "$CLUSTERDIR" || true
  rm -rf "$CLUSTERDIR"
}
trap cleanup EXIT INT TERM
start_test_server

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

# Lets the connection tests stop and restart this server.
export RETAGUARDA_TEST_DBCTL="$ROOT/scripts/localdb.sh"
export RETAGUARDA_TEST_DBDIR=$DBDIR
export QT_QPA_PLATFORM=offscreen

cd "$RETAGUARDA_BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" "$@"
