#!/usr/bin/env bash
# A three-node MariaDB Galera cluster on loopback, for the tests of several servers.
#   galera.sh start DIR BASEPORT   nodes 1..3 in DIR/n1..n3; node N takes SQL on BASEPORT+N and
#                                  the cluster's own traffic on BASEPORT+10+N, +20+N and +30+N.
#                                  The first node starts the cluster; the others join it and
#                                  receive its data (rsync). Small buffers: this is for tests.
#   galera.sh stop DIR             stops every node of DIR (waits until they are gone)
#   galera.sh freebase             prints a BASEPORT whose twelve ports are free
# Each node is reached as root over its socket DIR/nN/mysqld.sock.
set -euo pipefail
# the server is in /usr/sbin, which a user's PATH on Debian leaves out
export PATH="$PATH:/usr/sbin:/sbin"
PROVIDER=/usr/lib/galera/libgalera_smm.so

start_node() {
  local dir=$1 base=$2 i=$3; shift 3
  local d=$dir/n$i
  mkdir -p "$d/data"
  # the first node is made here; the others receive everything from it
  if [ "$i" = 1 ] && [ ! -d "$d/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$d/data" --user="$(id -un)" \
      --auth-root-authentication-method=socket --skip-test-db >"$d/install.log" 2>&1
  fi
  # a state transfer's rsync daemon may write as another user
  chmod -R a+rwX "$d/data"
  local cluster="gcomm://127.0.0.1:$((base + 11)),127.0.0.1:$((base + 12)),127.0.0.1:$((base + 13))"
  setsid nohup mariadbd --no-defaults --datadir="$d/data" --socket="$d/mysqld.sock" --port=$((base + i)) \
    --bind-address=127.0.0.1 --pid-file="$d/mysqld.pid" --log-error="$d/error.log" --user="$(id -un)" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --binlog-format=ROW --innodb-autoinc-lock-mode=2 --innodb-buffer-pool-size=32M --innodb-log-file-size=16M \
    --innodb-flush-log-at-trx-commit=2 \
    --wsrep-on=ON --wsrep-provider=$PROVIDER --wsrep-cluster-name=retaguarda-teste \
    --wsrep-cluster-address="$cluster" --wsrep-node-address=127.0.0.1:$((base + 10 + i)) \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$((base + 10 + i));ist.recv_addr=127.0.0.1:$((base + 20 + i));gcache.size=16M" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address=127.0.0.1:$((base + 30 + i)) \
    --wsrep-node-incoming-address=127.0.0.1:$((base + i)) "$@" >/dev/null 2>&1 </dev/null &
  echo "$((base + i))" >"$d/port"
  for _ in $(seq 1 600); do
    if mariadb --no-defaults --socket="$d/mysqld.sock" -uroot -N -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | grep -q ON; then
      return 0
    fi
    sleep 0.1
  done
  echo "Galera node $i did not start; see $d/error.log" >&2
  tail -n 20 "$d/error.log" >&2 || true
  return 1
}

case "${1:-}" in
  freebase)
    for _ in $(seq 1 200); do
      base=$(( (20000 + RANDOM % 30000) / 100 * 100 ))
      free=1
      for off in 1 2 3 11 12 13 21 22 23 31 32 33; do
        if (exec 3<>/dev/tcp/127.0.0.1/$((base + off))) 2>/dev/null; then free=0; break; fi
      done
      [ $free = 1 ] && { echo "$base"; exit 0; }
    done
    echo "no free ports" >&2; exit 1 ;;
  start)
    dir=$2; base=$3
    [ -f "$PROVIDER" ] || { echo "galera-4 is not installed ($PROVIDER)" >&2; exit 1; }
    start_node "$dir" "$base" 1 --wsrep-new-cluster
    start_node "$dir" "$base" 2
    start_node "$dir" "$base" 3 ;;
  stop)
    dir=$2
    for i in 3 2 1; do
      d=$dir/n$i
      [ -f "$d/mysqld.pid" ] || continue
      pid=$(cat "$d/mysqld.pid" 2>/dev/null || true)
      [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
      for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    done ;;
  *)
    echo "usage: $0 start DIR BASEPORT | stop DIR | freebase" >&2; exit 2 ;;
esac
