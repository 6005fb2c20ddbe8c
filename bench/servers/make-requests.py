#!/usr/bin/env python3
"""Writes the signed requests of the load run: make-requests.py <folder> <signForward> <count>.
put.txt (putData over 500 users x 20 profile keys), get.txt (getData of the same keys) and vote.txt
("/rank" posts, t = now, one device per line so no device meets its vote rate)."""
import hashlib, json, sys, time, urllib.parse

folder, prefix, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
# The server takes the game's profile keys only.
KEYS = ["goldCnt", "curLevelID", "contributionScore", "haveVoteCnt", "shieldCnt", "recoverCntInGame",
        "tryPlayBallSkin", "tryPlayRoadSkin", "noADStopTime", "recoverLimitlessStopTime", "playGameTime",
        "shareCnt", "maxGoldCnt", "noInterstitialADCnt", "usingBallSkinID", "usingRoadSkinID", "myCountryID",
        "musicProgress", "haveMallItemIDList", "haveShowItemIDList"]

def signed(path, fields):
    text = prefix + "".join(k + v for k, v in sorted(fields.items()))
    query = "&".join(k + "=" + urllib.parse.quote(v, safe="") for k, v in sorted(fields.items()))
    return path + "?" + query + "&sign=" + hashlib.md5(text.encode()).hexdigest()

with open(folder + "/put.txt", "w") as put, open(folder + "/get.txt", "w") as get:
    for i in range(count):
        uid, key = "u%d" % (i % 500), KEYS[i // 500 % 20]
        put.write(signed("/putData", {"floatValue": "0.5", "gameid": "1", "intValue": str(i),
                                      "strKey": key, "strValue": "1,101,102", "uid": uid}) + "\n")
        get.write(signed("/getData", {"gameid": "1", "strKey": key, "uid": uid}) + "\n")

t = int(time.time())
with open(folder + "/vote.txt", "w") as vote:
    for i in range(count):
        device = "load-%d" % i
        doc = {"Country": 101 + i % 30, "AddIntegral": 1, "deviceIdentifier": device, "deviceModel": "load",
               "sign": hashlib.md5(("%d:%s" % (t, device)).encode()).hexdigest().upper(), "t": t}
        vote.write("POST /rank json=" + urllib.parse.quote(json.dumps(doc), safe="") + "\n")
