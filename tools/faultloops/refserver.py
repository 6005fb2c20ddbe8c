"""The reference server (rollway-server) on free ports of 127.0.0.1, seeded with one player's profile."""
import json
import os
import re
import subprocess
import time

import common

UID = 'fault-player'
# Distinct from every default, so a value that falls back to its default shows.
PROFILE = {'goldCnt': 4321, 'curLevelID': 7, 'shieldCnt': 9, 'contributionScore': 55, 'maxGoldCnt': 5000,
           'usingBallSkinID': 105, 'usingRoadSkinID': 3, 'shareCnt': 4}


class RefServer:
    """profile: the player's values (PROFILE unless given); settings: more `--set` pairs for the
    server, such as 'server.votesPerMinute=0'."""

    def __init__(self, folder, profile=None, settings=()):
        self.profile = dict(PROFILE if profile is None else profile)
        self.settings = list(settings)
        self.data_file = os.path.join(folder, 'server.json')
        with open(self.data_file, 'w') as f:
            json.dump({'profiles': {UID: {k: {'strValue': '', 'intValue': v, 'floatValue': 0.0}
                                          for k, v in self.profile.items()}}, 'tickets': {}, 'integrals': {}}, f)
        self.log_path = os.path.join(folder, 'server.log')
        self.log = None
        self.start()

    def start(self):
        """Starts the server (again, after kill(): the store it made is kept) on new free ports."""
        if self.log is not None:
            self.log.close()
        self.log = open(self.log_path, 'w')
        # The JSON file is imported once into the SQLite store beside it (server.sqlite); no request
        # limit, since the loops make many starts a minute from one address.
        sets = ['server.gamePort=0', 'server.webPort=0', f'server.dataFile={self.data_file}',
                'server.requestsPerMinute=0', 'server.addressRequestsPerMinute=0',
                'server.addressVotesPerMinute=0', 'server.newIdsPerMinute=0'] + self.settings
        self.proc = subprocess.Popen([common.SERVER] + [a for s in sets for a in ('--set', s)],
                                     stdout=self.log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.game_url = self.web_url = None
        text = ''
        for _ in range(200):
            with open(self.log_path) as f:
                text = f.read()
            game = re.search(r'game server listening on (http://127\.0\.0\.1:\d+)', text)
            web = re.search(r'web account server listening on (http://127\.0\.0\.1:\d+)', text)
            if game and web:
                self.game_url, self.web_url = game.group(1), web.group(1)
                break
            time.sleep(0.05)
        if not self.game_url:
            self.stop()
            raise RuntimeError('rollway-server did not start: ' + text)

    def kill(self):
        """SIGKILL, as a crash or a power cut would end it."""
        self.proc.kill()
        self.proc.wait()

    def vote_total(self, country):
        """The web account server's counted total for the country, read from its SQLite store."""
        import sqlite3
        con = sqlite3.connect(os.path.splitext(self.data_file)[0] + '.sqlite', timeout=10)
        try:
            row = con.execute("SELECT total FROM country_totals WHERE board = 'integrals' AND country = ?",
                              (country,)).fetchone()
        finally:
            con.close()
        return row[0] if row else 0

    def values(self):
        """The profile the server holds for the player, read from its SQLite store."""
        import sqlite3
        con = sqlite3.connect(os.path.splitext(self.data_file)[0] + '.sqlite', timeout=10)
        try:
            rows = dict(con.execute('SELECT key, int_value FROM profile_values WHERE uid = ?', (UID,)).fetchall())
        finally:
            con.close()
        return {k: rows[k] for k in self.profile if k in rows}

    def list_value(self, key):
        """A list value the server holds (as its text, "1,101,102"), or None."""
        import sqlite3
        con = sqlite3.connect(os.path.splitext(self.data_file)[0] + '.sqlite', timeout=10)
        try:
            row = con.execute('SELECT str_value FROM profile_values WHERE uid = ? AND key = ?', (UID, key)).fetchone()
        finally:
            con.close()
        return row[0] if row else None

    def boot_args(self, data_dir, seconds, game_url=None, web_url=None):
        return [common.SIM, '--data', data_dir, '--set', f'gameServer.ipPort={game_url or self.game_url}',
                '--set', f'webAccount.url={web_url or self.web_url}', '--set', f'bridge.userId={UID}',
                '--set', 'http.timeoutSeconds=3', 'boot', '--seconds', str(seconds)]

    def stop(self):
        if self.proc.poll() is not None:
            self.log.close()
            return
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.log.close()


def store_values(data_dir):
    """(the store's profile values, the first-run marker, the integrity check's answer), read as the
    next start would: after a kill the write-ahead log is replayed by SQLite itself."""
    import sqlite3
    path = os.path.join(data_dir, 'prefs.db')
    if not os.path.exists(path):
        return {}, None, 'ok'
    con = sqlite3.connect(path, timeout=5)
    try:
        check = con.execute('PRAGMA integrity_check').fetchone()[0]
        rows = dict(con.execute('SELECT key, value FROM prefs').fetchall())
    finally:
        con.close()
    return {k: rows[k] for k in PROFILE if k in rows}, rows.get('isNewInstall'), check


def store_rows(data_dir):
    """(every entry of the store, key -> value; the integrity check's answer), read as store_values."""
    import sqlite3
    path = os.path.join(data_dir, 'prefs.db')
    if not os.path.exists(path):
        return {}, 'ok'
    con = sqlite3.connect(path, timeout=5)
    try:
        check = con.execute('PRAGMA integrity_check').fetchone()[0]
        rows = dict(con.execute('SELECT key, value FROM prefs').fetchall())
    finally:
        con.close()
    return rows, check


def stored_list(rows, key):
    """A list of the store as the game keeps it: <key>IntList (count) and <key>IntList<i>."""
    count = rows.get(key + 'IntList')
    if not isinstance(count, int):
        return None
    return [rows.get(f'{key}IntList{i}') for i in range(count)]
