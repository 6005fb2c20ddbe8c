# Shared by load.sh and boot.sh (sourced): a work folder under build/ (on disk, so writes pay their
# fsync), removed at exit with every process in `pids` stopped; wait_port; and start_pg, a PostgreSQL
# server of the run's own in that folder.
mkdir -p build
work=$(mktemp -d "$PWD/build/servers-XXXXXX")
pids=()
pg_bin=

# PostgreSQL refuses to run as root: then the cluster belongs to nobody.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; else "$@"; fi
}

cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  if [ -n "$pg_bin" ] && [ -f "$work/pg/postmaster.pid" ]; then
    as_pg "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

wait_port() {
  for _ in $(seq 1 200); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; then return 0; fi
    sleep 0.05
  done
  echo "$0: nothing listens on 127.0.0.1:$1" >&2
  return 1
}

# start_pg PORT [postgres options]: initdb and start on 127.0.0.1:PORT, user rollway, no password.
# 1 when PostgreSQL is not installed.
start_pg() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  if [ -z "$pg_bin" ]; then
    echo "$0: PostgreSQL is not installed; its run is left out" >&2
    return 1
  fi
  local port=$1; shift
  mkdir -p "$work/pg" && chmod 755 "$work"
  if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$work/pg"; fi
  as_pg "$pg_bin/initdb" -D "$work/pg" -U rollway --auth=trust -E UTF8 >/dev/null
  as_pg "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $work/pg $*" start >/dev/null
}
