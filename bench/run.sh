#!/usr/bin/env bash
# Runs the benchmarks on a throwaway MariaDB filled by the generator at each scale given
# (default: 1 and 10, that is 1 000 and 10 000 customers).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export RETAGUARDA_BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
"$ROOT/scripts/setup.sh"
cmake --build "$RETAGUARDA_BUILD_DIR" --target dataset_bench -j"$(nproc)"

DBDIR=$(mktemp -d /tmp/retaguarda-benchdb.XXXXXX)
cleanup() { "$ROOT/scripts/localdb.sh" stop "$DBDIR" || true; rm -rf "$DBDIR"; }
trap cleanup EXIT INT TERM
PORT=$("$ROOT/scripts/localdb.sh" freeport)
"$ROOT/scripts/localdb.sh" start "$DBDIR" "$PORT"
PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
SQL=(mariadb --no-defaults --socket="$DBDIR/mysqld.sock" -uroot)
# the password through standard input: a command line is visible to every local user
"${SQL[@]}" <<SQL
CREATE USER 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
GRANT ALL ON *.* TO 'retaguarda'@'127.0.0.1';
SQL
export RETAGUARDA_DB_HOST=127.0.0.1 RETAGUARDA_DB_PORT=$PORT RETAGUARDA_DB_USER=retaguarda RETAGUARDA_DB_PASSWORD=$PASSWORD
export QT_QPA_PLATFORM=offscreen

for scale in "${@:-1 10}"; do
  for s in $scale; do
    "${SQL[@]}" -e "DROP DATABASE IF EXISTS bench; CREATE DATABASE bench CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
    "${SQL[@]}" bench <"$ROOT/data/schema.sql"
    echo "== scale $s"
    RETAGUARDA_DB_NAME=bench RETAGUARDA_BENCH_SCALE=$s "$RETAGUARDA_BUILD_DIR/bench/dataset_bench" --benchmark_min_time=0.5
  done
done
