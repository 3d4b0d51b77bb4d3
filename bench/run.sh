#!/usr/bin/env bash
# Runs the benchmarks on a throwaway MariaDB filled by the generator at each scale given
# (default: 1 and 10, that is 1 000 and 10 000 customers). BENCH_RUNS (default 5) runs make each
# median. Prints per scale: scale<TAB>what<TAB>ours_ms<TAB>raw_ms<TAB>ratio, then the dataset
# layer's own figures (Google Benchmark).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export RETAGUARDA_BUILD_DIR=${RETAGUARDA_BUILD_DIR:-$ROOT/build}
# the build's output only when it fails, so the tables stand alone
RETAGUARDA_BUILD_TARGETS="scale_bench dataset_bench retaguarda-acerto" RETAGUARDA_BUILD_LOG=$(mktemp /tmp/retaguarda-benchbuild.XXXXXX) \
  "$ROOT/scripts/setup.sh"
BIN=$RETAGUARDA_BUILD_DIR/bench
RUNS=${BENCH_RUNS:-5}

DBDIR=$(mktemp -d /tmp/retaguarda-benchdb.XXXXXX)
cleanup() { "$ROOT/scripts/localdb.sh" stop "$DBDIR" || true; rm -rf "$DBDIR"; }
trap cleanup EXIT INT TERM
PORT=$("$ROOT/scripts/localdb.sh" freeport)
"$ROOT/scripts/localdb.sh" start "$DBDIR" "$PORT"
PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)
SQL=(mariadb --no-defaults --socket="$DBDIR/mysqld.sock" -uroot)
# A database server keeps the data it serves in memory; the local server's 128 MB hold less than
# the scale-10 data with the monitor's, and the figures then depended on what had been read last
# (the monitor's own database, the same at every scale, ran 1.6 times slower at scale 10).
"${SQL[@]}" -e "SET GLOBAL innodb_buffer_pool_size = 2 * 1024 * 1024 * 1024"
# the password through standard input: a command line is visible to every local user
"${SQL[@]}" <<SQL
CREATE USER 'retaguarda'@'127.0.0.1' IDENTIFIED BY '$PASSWORD';
GRANT ALL ON *.* TO 'retaguarda'@'127.0.0.1';
SQL
export RETAGUARDA_DB_HOST=127.0.0.1 RETAGUARDA_DB_PORT=$PORT RETAGUARDA_DB_USER=retaguarda RETAGUARDA_DB_PASSWORD=$PASSWORD
export QT_QPA_PLATFORM=offscreen
export RETAGUARDA_ACERTO=$RETAGUARDA_BUILD_DIR/app/acerto/retaguarda-acerto
export RETAGUARDA_BENCH_MONITOR_DB=benchmon

fresh() {
  "${SQL[@]}" -e "DROP DATABASE IF EXISTS $1; CREATE DATABASE $1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci"
  "${SQL[@]}" "$1" <"$ROOT/data/schema.sql"
}

# After loading, the server recomputes its table statistics and writes the new pages out in the
# background for a while: the figures are taken once the statistics are current (as a database in
# use has them; right after the load the planner may still see empty tables) and the pages written
# (or after two minutes), not against that work.
quiet() {
  "${SQL[@]}" -N -e "SELECT CONCAT('ANALYZE TABLE \`', table_schema, '\`.\`', table_name, '\`;') FROM information_schema.tables
                      WHERE table_schema IN ('bench', 'benchmon') AND table_type = 'BASE TABLE'" | "${SQL[@]}" >/dev/null
  "${SQL[@]}" -e "SET GLOBAL innodb_max_dirty_pages_pct_lwm = 0.001, GLOBAL innodb_max_dirty_pages_pct = 0"
  for _ in $(seq 120); do
    dirty=$("${SQL[@]}" -N -e "SELECT variable_value FROM information_schema.global_status WHERE variable_name = 'INNODB_BUFFER_POOL_PAGES_DIRTY'")
    [ "${dirty:-0}" -le 0 ] && break
    sleep 1
  done
  "${SQL[@]}" -e "SET GLOBAL innodb_max_dirty_pages_pct_lwm = DEFAULT, GLOBAL innodb_max_dirty_pages_pct = DEFAULT"
  sleep 2
}

# the connections monitor's case is the same at every scale: 300 sellers, 1 000 000 log rows
fresh benchmon
RETAGUARDA_DB_NAME=benchmon "$BIN/scale_bench" generate-monitor

for scale in "${@:-1 10}"; do
  for s in $scale; do
    fresh bench
    # loading a large scale takes longer than a statement of the program may wait
    RETAGUARDA_DB_TIMEOUT=3600 RETAGUARDA_DB_NAME=bench "$BIN/scale_bench" generate "$s"
    quiet
    echo "== scale $s"
    printf 'scale\twhat\tours_ms\traw_ms\tratio\n'
    RETAGUARDA_DB_NAME=bench "$BIN/scale_bench" run "$s" "$RUNS"
    if [ -x "$BIN/dataset_bench" ]; then
      RETAGUARDA_DB_NAME=bench "$BIN/dataset_bench" --benchmark_min_time=0.5
    fi
  done
done
