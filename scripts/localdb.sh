#!/usr/bin/env bash
# A MariaDB server of our own on loopback, kept in a data folder.
#   localdb.sh start DATADIR PORT [SQL_MODE]   initialises the folder the first time and starts it
#   localdb.sh stop DATADIR                    stops it (waits until it is gone)
#   localdb.sh freeport                        prints a free loopback port
#   localdb.sh tls DATADIR                     makes a self-signed authority and a server certificate
#                                              in DATADIR/tls (and an unrelated authority, for tests)
# The server is reached as root over its socket DATADIR/mysqld.sock and over TCP by the users
# that the caller creates; it offers TLS when DATADIR/tls holds a certificate.
set -euo pipefail
# the server is in /usr/sbin, which a user's PATH on Debian leaves out
export PATH="$PATH:/usr/sbin:/sbin"

cmd=${1:-}
case "$cmd" in
  freeport)
    for _ in $(seq 1 200); do
      p=$(( 20000 + RANDOM % 30000 ))
      if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; exit 0; fi
    done
    echo "no free port" >&2; exit 1 ;;
  start)
    dir=$2; port=$3; mode=${4:-}
    mkdir -p "$dir"
    if [ ! -d "$dir/data/mysql" ]; then
      mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
    fi
    args=(--no-defaults --datadir="$dir/data" --socket="$dir/mysqld.sock" --port="$port"
          --bind-address=127.0.0.1 --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log"
          --skip-log-bin --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
          --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 --user="$(id -un)")
    [ -n "$mode" ] && args+=(--sql-mode="$mode")
    if [ -f "$dir/tls/server-cert.pem" ]; then
      args+=(--ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server-cert.pem" --ssl-key="$dir/tls/server-key.pem")
    fi
    echo "$port" >"$dir/port"
    # detached, so it outlives the terminal or program that started it
    setsid nohup mariadbd "${args[@]}" >/dev/null 2>&1 < /dev/null &
    for _ in $(seq 1 300); do
      if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then exit 0; fi
      sleep 0.1
    done
    echo "MariaDB did not start; see $dir/error.log" >&2
    tail -n 20 "$dir/error.log" >&2 || true
    exit 1 ;;
  tls)
    dir=$2
    mkdir -p "$dir/tls"
    (
      cd "$dir/tls"
      umask 077
      ossl() { openssl "$@" >/dev/null 2>&1; }
      ossl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=RETAGUARDA autoridade de teste" \
        -keyout ca-key.pem -out ca.pem
      ossl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout server-key.pem -out server.csr
      printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >server.ext
      ossl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial -days 30 \
        -extfile server.ext -out server-cert.pem
      ossl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=outra autoridade" \
        -keyout other-ca-key.pem -out other-ca.pem
      chmod 644 ca.pem other-ca.pem server-cert.pem
    ) || { echo "openssl failed" >&2; exit 1; }
    ;;
  stop)
    dir=$2
    [ -f "$dir/mysqld.pid" ] || exit 0
    pid=$(cat "$dir/mysqld.pid" 2>/dev/null || true)
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || \
      { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
    for _ in $(seq 1 300); do
      [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || exit 0
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true ;;
  *)
    echo "usage: $0 start DATADIR PORT [SQL_MODE] | stop DATADIR | freeport | tls DATADIR" >&2; exit 2 ;;
esac
