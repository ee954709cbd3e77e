#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the data layer's tests.
#   pg-test-server.sh start <state-dir>   initdb in a fresh temporary folder, start on a free
#                                         loopback port, load the test schema, write
#                                         <state-dir>/pg.env (host, port, user, password, database,
#                                         the socket folder and the server's programs, for psql)
#   pg-test-server.sh stop <state-dir>    stop the server and remove its folder
# Runs the server as an unprivileged user when started as root. The password is random per run.
set -euo pipefail

cmd=${1:?start or stop}
state=${2:?state folder}
bindir=${TVL_PG_BINDIR:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)}
[ -x "$bindir/initdb" ] || { echo "PostgreSQL server binaries not found (package postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_server() {
  [ -f "$state/pg.env" ] || return 0
  # shellcheck disable=SC1091
  . "$state/pg.env"
  if [ -n "${TVL_PG_ROOT:-}" ] && [ -d "$TVL_PG_ROOT/data" ]; then
    as_owner "$bindir/pg_ctl" -D "$TVL_PG_ROOT/data" -m immediate -w -t 20 stop >/dev/null 2>&1 || true
  fi
  [ -n "${TVL_PG_ROOT:-}" ] && rm -rf "$TVL_PG_ROOT"
  rm -f "$state/pg.env"
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

case "$cmd" in
stop)
  stop_server
  ;;
start)
  mkdir -p "$state"
  stop_server  # a cluster left over by an interrupted run
  root=$(mktemp -d /tmp/tvl-pg.XXXXXX)
  chmod 755 "$root"
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' )
  printf '%s\n' "$password" > "$root/pwfile"
  mkdir "$root/data" "$root/run"
  [ "$(id -u)" -eq 0 ] && chown -R nobody "$root"
  as_owner "$bindir/initdb" -D "$root/data" -U tvltest --pwfile="$root/pwfile" \
    --auth-host=scram-sha-256 --auth-local=trust -E UTF8 --locale=C >"$root/initdb.log" 2>&1 \
    || { cat "$root/initdb.log" >&2; rm -rf "$root"; exit 1; }
  rm -f "$root/pwfile"
  started=""
  for attempt in $(seq 1 20); do
    port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 30000 ))
    port_free "$port" || continue
    if as_owner "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w -t 30 \
        -o "-p $port -k $root/run -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1; then
      started=$port
      break
    fi
  done
  [ -n "$started" ] || { echo "PostgreSQL did not start:" >&2; cat "$root/server.log" >&2 || true; rm -rf "$root"; exit 1; }
  cat > "$state/pg.env" <<ENV
TVL_PG_ROOT=$root
TVL_PG_HOST=127.0.0.1
TVL_PG_PORT=$port
TVL_PG_USER=tvltest
TVL_PG_PASSWORD=$password
TVL_PG_DATABASE=tvltest
TVL_PG_SOCKET_DIR=$root/run
TVL_PG_BINDIR=$bindir
ENV
  chmod 600 "$state/pg.env"
  for i in $(seq 1 50); do
    "$bindir/pg_isready" -q -h "$root/run" -p "$port" && break
    sleep 0.2
  done
  psql=(as_owner "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$root/run" -p "$port" -U tvltest)
  [ -x "$bindir/psql" ] || psql=(as_owner psql -X -q -v ON_ERROR_STOP=1 -h "$root/run" -p "$port" -U tvltest)
  "${psql[@]}" -d postgres -c "CREATE DATABASE tvltest" >/dev/null
  "${psql[@]}" -d tvltest >/dev/null <<'SQL'
CREATE TABLE customers (id integer PRIMARY KEY, name varchar(40) NOT NULL, city varchar(30), vip boolean);
CREATE TABLE orders (id integer PRIMARY KEY, customer_id integer REFERENCES customers(id),
                     status varchar(20), amount numeric(10,2), ordered timestamp, shipped date);
CREATE TABLE "order_x" (id integer, note text);
CREATE TABLE "orderAx" (id integer, other text);
CREATE VIEW big_orders AS SELECT id, amount FROM orders WHERE amount > 100;
INSERT INTO customers VALUES (1, 'Ann', 'Oslo', true), (2, 'Bob', 'Rome', false), (3, 'Cid', NULL, NULL);
INSERT INTO orders VALUES (1, 1, 'open', 50.5, '2024-01-02 10:30:00', '2024-01-05'),
                          (2, 1, 'open', 150, '2024-02-03 11:00:00', NULL),
                          (3, 2, 'open', 200.25, '2024-03-04 12:15:00', '2024-03-09');
SQL
  echo "PostgreSQL test server on 127.0.0.1:$port ($root)"
  ;;
*)
  echo "usage: $0 start|stop <state-dir>" >&2
  exit 2
  ;;
esac
