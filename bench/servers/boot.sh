#!/usr/bin/env bash
# The game's own clients against the reference servers, end to end, on each store: a player whose
# profile is on the server installs afresh (the first run fetches it), starts again (an ordinary start
# from the phone's store) and votes; then the server's copy and ranking are read back.
#   bench/servers/boot.sh [build folder]      (default build/release; python3; PostgreSQL optional)
# Everything runs on 127.0.0.1 and stops by itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
server=$build/server/rollway-server
sim=$build/tools/rollway-sim
source bench/servers/common.sh

# A signed game-server request with the development prefix both sides default to.
game() {
  python3 - "$@" <<'PY'
import hashlib, sys, urllib.parse, urllib.request
path, fields = sys.argv[1], dict(a.split("=", 1) for a in sys.argv[2:])
text = "rollway-dev-" + "".join(k + v for k, v in sorted(fields.items()))
query = "&".join(k + "=" + urllib.parse.quote(v, safe="") for k, v in sorted(fields.items()))
url = "http://127.0.0.1:18810" + path + "?" + query + "&sign=" + hashlib.md5(text.encode()).hexdigest()
print(urllib.request.urlopen(url, timeout=10).read().decode())
PY
}

boot() {
  "$sim" --data "$work/phone-$store" --set bridge.userId=player-1 --set gameServer.ipPort=http://127.0.0.1:18810 \
    --set webAccount.url=http://127.0.0.1:18820 boot --seconds 4 "$@" 2>/dev/null |
    python3 -c 'import json,sys; p=json.load(sys.stdin); print(json.dumps({k: p[k] for k in
      ["isNewInstallMarker","curLevelID","goldCnt","myCountryID","contributionScore","haveVoteCnt","serverTime"]}),
      "ranking:", [(r["countryID"], r["vote"]) for r in p["rankDataList"][:3]])'
}

run() {
  store=$1; shift
  "$server" --set server.gamePort=18810 --set server.webPort=18820 "$@" 2>"$work/server-$store.log" & pids+=($!)
  wait_port 18810
  wait_port 18820
  echo "== $store"
  # The player's profile as an earlier install left it on the server.
  for kv in goldCnt:777 curLevelID:5 contributionScore:40 myCountryID:312; do
    game /putData floatValue=0 gameid=1 intValue="${kv#*:}" strKey="${kv%%:*}" strValue= uid=player-1 >/dev/null
  done
  echo "first run (fresh install):"; boot
  echo "ordinary start, 15 votes for 312:"; boot --vote 312:15
  echo "ordinary start:"; boot
  echo -n "server's contributionScore: "; game /getData gameid=1 strKey=contributionScore uid=player-1
  kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'
  echo "server's refusals and errors: $(grep -cE '^\[[WE]\]' "$work/server-$store.log" || true)"
}

run SQLite --set "server.dataFile=$work/servers.sqlite"

if start_pg 18830; then
  run PostgreSQL --set "server.database=host=127.0.0.1 port=18830 user=rollway dbname=postgres"
fi
