#!/usr/bin/env bash
# Load figures of the reference servers on 127.0.0.1 with wrk: requests per second and p99 latency of
# getData, putData and vote ("/rank") on the SQLite and PostgreSQL stores, next to a static reply of
# the same HTTP library in the same run. Prints a Markdown table.
#   bench/servers/load.sh [build folder]      (default build/release; needs rollway-server and
#                                              rollway-static-reply built there, wrk, python3)
# DURATION (default 10s), CONNECTIONS (default 32) and THREADS (default 4) set the wrk run. Every
# request goes to 127.0.0.1 only; each wrk run ends by itself after DURATION.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
duration=${DURATION:-10s}
connections=${CONNECTIONS:-32}
threads=${THREADS:-4}
here=bench/servers
server=$build/server/rollway-server
static=$build/bench/rollway-static-reply
for tool in "$server" "$static"; do
  [ -x "$tool" ] || { echo "load.sh: $tool is not built" >&2; exit 2; }
done
command -v wrk >/dev/null || { echo "load.sh: wrk is not installed (scripts/install-deps)" >&2; exit 2; }

source "$here/common.sh"

rows=()
# run <store> <request> <port> <file>
run() {
  local out
  out=$(wrk -t "$threads" -c "$connections" -d "$duration" --latency -s "$here/requests.lua" \
    "http://127.0.0.1:$3" -- "$4")
  local rps p99 errors
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$out")
  rows+=("| $1 | $2 | ${rps%.*} | $p99 | ${errors:-0} |")
  echo "load.sh: $1 $2: $rps req/s, p99 $p99, non-2xx ${errors:-0}" >&2
}

python3 "$here/make-requests.py" "$work" load- 60000
settings=(--set gameServer.signForward=load- --set server.requestsPerMinute=0 --set server.votesPerMinute=0
  --set server.addressRequestsPerMinute=0 --set server.addressVotesPerMinute=0 --set server.newIdsPerMinute=0
  --set server.gamePort=18610 --set server.webPort=18620)

"$static" 18600 2>/dev/null & pids+=($!)
wait_port 18600
run "static reply" "GET" 18600 "$work/get.txt"
run "static reply" "POST" 18600 "$work/vote.txt"

measure() {
  "$server" "${settings[@]}" "$@" 2>"$work/server.log" & pids+=($!)
  wait_port 18610
  wait_port 18620
  python3 "$here/make-requests.py" "$work" load- 60000
  run "$store" putData 18610 "$work/put.txt"
  run "$store" getData 18610 "$work/get.txt"
  run "$store" vote 18620 "$work/vote.txt"
  kill "${pids[-1]}"; wait "${pids[-1]}" || true
  unset 'pids[-1]'
  # What the server refused or failed, if anything, by reason.
  grep -E '^\[[WE]\]' "$work/server.log" | sed -E 's/^(.{0,160}).*/\1/' | sort | uniq -c | sort -rn | head -5 >&2 || true
}

store=SQLite
measure --set "server.dataFile=$work/load.sqlite"

if start_pg 18630 -c max_connections=100; then
  store=PostgreSQL
  measure --set "server.database=host=127.0.0.1 port=18630 user=rollway dbname=postgres"
fi

echo "| store | request | req/s | p99 | non-2xx |"
echo "|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
