#!/usr/bin/env python3
"""What a crowd or one bad client does to rollway-server, case by case, on SQLite and on PostgreSQL.

Each case starts a server of its own on free ports of 127.0.0.1, attacks it from 127.0.0.1 for a
bounded count and time, and prints one row: tried / served / refused, the figure the case is about,
and the server's resident memory at the start, at its peak and at the end.

    tools/faultloops/crowd_attacks.py [--server PATH] [--store sqlite|postgres|both] [--cases a,b]
                                      [--scale F]

--server picks the binary (default: the debug build's; an older build gives the "before" figures);
--scale shrinks the counts (0.25: a quarter of the connections, bytes and votes).
Cases: crowd, trickle, silent, mixed, headers, chunked, votes, diskfill, rates, lock, logflood, settings.
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import socket
import sqlite3
import subprocess
import tempfile
import threading
import time
import urllib.parse

import common

PREFIX = 'attack-'


def signed(path, fields):
    text = PREFIX + ''.join(k + v for k, v in sorted(fields.items()))
    query = '&'.join(k + '=' + urllib.parse.quote(v, safe='') for k, v in sorted(fields.items()))
    return path + '?' + query + '&sign=' + hashlib.md5(text.encode()).hexdigest()


def get_data(uid, key='goldCnt'):
    return signed('/getData', {'gameid': '1', 'strKey': key, 'uid': uid})


def put_data(uid, key, value):
    return signed('/putData', {'floatValue': '0', 'gameid': '1', 'intValue': str(value), 'strKey': key,
                               'strValue': '', 'uid': uid})


def web_form(members, device):
    t = int(time.time())
    doc = dict(members, deviceIdentifier=device, deviceModel='attack', t=t,
               sign=hashlib.md5(f'{t}:{device}'.encode()).hexdigest().upper())
    return 'json=' + urllib.parse.quote(json.dumps(doc), safe='')


def source(i):
    """The i-th of 250 loopback addresses a client may send from (127.0.0.2 to 127.0.0.251), so that
    a crowd of players is not one address; 127.0.1.1 is the honest player."""
    return f'127.0.0.{2 + i % 250}'


HONEST = '127.0.1.1'


def request(port, path, body=None, timeout=10.0, source_address=None):
    """(status or None, reply bytes, seconds)."""
    start = time.monotonic()
    try:
        with socket.create_connection(('127.0.0.1', port), timeout=timeout,
                                      source_address=(source_address, 0) if source_address else None) as s:
            if body is None:
                s.sendall(f'GET {path} HTTP/1.1\r\nHost: x\r\n\r\n'.encode())
            else:
                s.sendall(f'POST {path} HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n'
                          f'Content-Length: {len(body)}\r\n\r\n{body}'.encode())
            reply = b''
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                reply += chunk
    except OSError:
        return None, b'', time.monotonic() - start
    match = re.match(rb'HTTP/1\.[01] (\d+)', reply)
    return (int(match.group(1)) if match else None), reply, time.monotonic() - start


def rss_kib(pid, field='VmRSS'):
    try:
        with open(f'/proc/{pid}/status') as f:
            for line in f:
                if line.startswith(field + ':'):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def listen_overflows():
    with open('/proc/net/netstat') as f:
        lines = f.read().splitlines()
    for names, values in zip(lines[::2], lines[1::2]):
        if names.startswith('TcpExt:'):
            table = dict(zip(names.split()[1:], values.split()[1:]))
            return int(table.get('ListenOverflows', 0))
    return 0


class Postgres:
    """A cluster of the run's own in a temporary folder, on a free port (as bench/servers does)."""

    def __init__(self, folder):
        bins = sorted(d for d in (os.path.join('/usr/lib/postgresql', v, 'bin')
                                  for v in os.listdir('/usr/lib/postgresql')) if os.path.isdir(d))
        self.bin = bins[-1]
        self.folder = os.path.join(folder, 'pg')
        os.makedirs(self.folder)
        os.chmod(folder, 0o755)
        self.root = os.getuid() == 0
        if self.root:
            shutil.chown(self.folder, 'nobody', 'nogroup')
        with socket.socket() as s:
            s.bind(('127.0.0.1', 0))
            self.port = s.getsockname()[1]
        self.run('initdb', '-D', self.folder, '-U', 'rollway', '--auth=trust', '-E', 'UTF8')
        self.run('pg_ctl', '-D', self.folder, '-l', os.path.join(self.folder, 'log'), '-w', '-o',
                 f'-c listen_addresses=127.0.0.1 -p {self.port} -k {self.folder} -c max_connections=200', 'start')
        self.databases = 0

    def run(self, tool, *args):
        command = [os.path.join(self.bin, tool), *args]
        if self.root:
            command = ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--'] + command
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def new_database(self):
        self.databases += 1
        name = f'attack{self.databases}'
        self.run('createdb', '-h', '127.0.0.1', '-p', str(self.port), '-U', 'rollway', name)
        return f'host=127.0.0.1 port={self.port} user=rollway dbname={name}'

    def stop(self):
        self.run('pg_ctl', '-D', self.folder, '-m', 'fast', '-w', 'stop')


class Server:
    def __init__(self, binary, folder, store, settings=()):
        self.folder = folder
        self.log_path = os.path.join(folder, f'server-{time.monotonic_ns()}.log')
        sets = ['server.gamePort=0', 'server.webPort=0', f'gameServer.signForward={PREFIX}'] + list(settings)
        if store == 'sqlite':
            self.data_file = os.path.join(folder, f'attack-{time.monotonic_ns()}.sqlite')
            sets.append(f'server.dataFile={self.data_file}')
        else:
            self.data_file = None
            sets.append(f'server.database={store}')
        self.log = open(self.log_path, 'w')
        self.proc = subprocess.Popen([binary] + [a for s in sets for a in ('--set', s)], stdout=self.log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        text = ''
        for _ in range(400):
            text = self.read_log()
            game = re.search(r'game server listening on http://127\.0\.0\.1:(\d+)', text)
            web = re.search(r'web account server listening on http://127\.0\.0\.1:(\d+)', text)
            if game and web:
                self.game, self.web = int(game.group(1)), int(web.group(1))
                break
            time.sleep(0.05)
        else:
            self.stop()
            raise RuntimeError('rollway-server did not start: ' + text[-2000:])
        time.sleep(0.2)
        self.rss_start = rss_kib(self.proc.pid)

    def read_log(self):
        with open(self.log_path, errors='replace') as f:
            return f.read()

    def rss(self):
        return rss_kib(self.proc.pid), rss_kib(self.proc.pid, 'VmHWM')

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()


def open_silent(port, count):
    socks = []
    for _ in range(count):
        s = socket.socket()
        s.setblocking(False)
        try:
            s.connect(('127.0.0.1', port))
        except BlockingIOError:
            pass
        except OSError:
            s.close()
            continue
        socks.append(s)
    return socks


def closed_by_server(socks):
    closed = 0
    for s in socks:
        try:
            s.setblocking(False)
            data = s.recv(4096)
            closed += 1  # an answer (408) or the end of the stream
        except BlockingIOError:
            pass
        except OSError:
            closed += 1
    return closed


# Each case: (server, scale) -> dict of figures.

def case_crowd(server, scale):
    n = max(int(256 * scale), 32)
    before = listen_overflows()
    barrier = threading.Barrier(n)
    results = []
    lock = threading.Lock()

    def one(i):
        barrier.wait()
        status, _, seconds = request(server.game, get_data(f'crowd{i}'), timeout=10, source_address=source(i))
        with lock:
            results.append((status, seconds))

    threads = [threading.Thread(target=one, args=(i,)) for i in range(n)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    served = sum(1 for s, _ in results if s == 200)
    slowest = max(seconds for _, seconds in results)
    return dict(tried=n, served=served, refused=n - served, figure=f'slowest {slowest:.2f} s, '
                f'listen overflows {listen_overflows() - before}',
                warned='listen queue full' in server.read_log())


def case_trickle(server, scale):
    n = 64
    socks = open_silent(server.game, n)
    stop = time.monotonic() + 20
    times = []
    done = threading.Event()

    def drip():
        line = b'GET /getData?uid=' + b'a' * 100
        i = 0
        while not done.is_set() and time.monotonic() < stop:
            for s in socks:
                try:
                    s.send(line[i % len(line):i % len(line) + 1])
                except OSError:
                    pass
            i += 1
            done.wait(4)

    t = threading.Thread(target=drip)
    t.start()
    time.sleep(1)
    for i in range(2):
        status, _, seconds = request(server.game, get_data('normal'), timeout=20)
        times.append(seconds if status == 200 else None)
    time.sleep(max(0, 7 - (time.monotonic() - (stop - 20))))
    closed = closed_by_server(socks)
    done.set()
    t.join()
    for s in socks:
        s.close()
    served = sum(1 for x in times if x is not None)
    return dict(tried=2, served=served, refused=2 - served,
                figure='normal requests ' + ', '.join('lost' if x is None else f'{x:.2f} s' for x in times) +
                f'; {closed} of {n} tricklers closed by the server within 7 s')


def case_silent(server, scale):
    rows = []
    for n in (int(1000 * scale), int(5000 * scale)):
        socks = open_silent(server.game, n)
        time.sleep(0.5)
        status, _, seconds = request(server.game, get_data('normal'), timeout=20)
        rows.append(f'{n} silent: first request {"lost" if status != 200 else f"{seconds:.2f} s"}')
        for s in socks:
            s.close()
        time.sleep(0.5)
    return dict(tried=2, served=sum('lost' not in r for r in rows), refused=sum('lost' in r for r in rows),
                figure='; '.join(rows))


def case_mixed(server, scale):
    """1,000 silent and 64 trickling connections open at once, then normal requests."""
    silent = open_silent(server.game, int(1000 * scale))
    tricklers = open_silent(server.game, 64)
    done = threading.Event()

    def drip():
        while not done.is_set():
            for s in tricklers:
                try:
                    s.send(b'G')
                except OSError:
                    pass
            done.wait(4)

    t = threading.Thread(target=drip)
    t.start()
    time.sleep(1)
    times = []
    for i in range(5):
        status, _, seconds = request(server.game, get_data('normal'), timeout=20, source_address=HONEST)
        times.append(seconds if status == 200 else None)
    done.set()
    t.join()
    for s in silent + tricklers:
        s.close()
    served = sum(1 for x in times if x is not None)
    return dict(tried=5, served=served, refused=5 - served,
                figure=f'{len(silent)} silent + 64 trickling: normal requests ' +
                ', '.join('lost' if x is None else f'{x:.2f} s' for x in times))


def case_headers(server, scale):
    n = 32
    total = int(32 * 1024 * 1024 * scale)
    sent = []
    refused = []
    lock = threading.Lock()
    peak = [0]

    def one():
        got = 0
        status = None
        try:
            with socket.create_connection(('127.0.0.1', server.game), timeout=10) as s:
                s.sendall(b'GET /getData HTTP/1.1\r\n')
                line = b'X-Pad: ' + b'p' * 1000 + b'\r\n'
                while got < total:
                    s.sendall(line * 64)
                    got += len(line) * 64
                s.sendall(b'\r\n')
                reply = s.recv(256)
                status = reply[9:12]
        except OSError:
            status = b'closed'
        with lock:
            sent.append(got)
            refused.append(status != b'200')

    threads = [threading.Thread(target=one) for _ in range(n)]
    for t in threads:
        t.start()
    while any(t.is_alive() for t in threads):
        peak[0] = max(peak[0], server.rss()[0])
        time.sleep(0.05)
    time.sleep(2)
    return dict(tried=n, served=n - sum(refused), refused=sum(refused),
                figure=f'{sum(sent) // (1024 * 1024)} MB of headers sent', peak=peak[0])


def case_chunked(server, scale):
    total = int(200 * 1024 * 1024 * scale)
    sent = 0
    peak = 0
    status = None
    try:
        with socket.create_connection(('127.0.0.1', server.web), timeout=10) as s:
            s.sendall(b'POST /rank HTTP/1.1\r\nTransfer-Encoding: chunked\r\n'
                      b'Content-Type: application/x-www-form-urlencoded\r\n\r\n')
            chunk = b'10000\r\n' + b'j' * 65536 + b'\r\n'
            while sent < total:
                s.sendall(chunk)
                sent += 65536
                if sent % (4 * 1024 * 1024) == 0:
                    peak = max(peak, server.rss()[0])
            s.sendall(b'0\r\n\r\n')
            status = s.recv(256)[9:12]
    except OSError:
        status = b'closed'
    time.sleep(1)
    return dict(tried=1, served=int(status == b'200'), refused=int(status != b'200'),
                figure=f'{sent // (1024 * 1024)} MB sent before the server stopped it; answer {status.decode()}',
                peak=max(peak, server.rss()[0]))


def case_votes(server, scale):
    """Made-up countries from made-up devices, spread over 250 addresses so that the per-address
    limits alone do not stop them; then the honest player's ranking and votes."""
    n = int(32000 * scale)
    served = 0
    deadline = time.monotonic() + 60
    tried = 0
    for i in range(n):
        if time.monotonic() > deadline:
            break
        tried += 1
        status, _, _ = request(server.web, '/rank', web_form({'Country': 100000 + i, 'AddIntegral': 1},
                                                             f'fake-device-{i}'), source_address=source(i))
        served += status == 200
    _, reply, _ = request(server.web, '/getRank', web_form({'ChannelId': 0}, 'honest-1'), source_address=HONEST)
    big, _, _ = request(server.web, '/rank', web_form({'Country': 101, 'AddIntegral': 2147483647}, 'attacker'),
                        source_address=source(7))
    honest, _, _ = request(server.web, '/rank', web_form({'Country': 101, 'AddIntegral': 5}, 'honest-3'),
                           source_address=HONEST)
    return dict(tried=tried, served=served, refused=tried - served,
                figure=f'/getRank {len(reply)} bytes; a vote of 2^31-1 got {big}, the honest vote after it {honest}')


def case_diskfill(server, scale):
    size0 = store_bytes(server)
    stop = time.monotonic() + 10
    tried = served = 0
    while time.monotonic() < stop:
        tried += 1
        status, _, _ = request(server.game, put_data(f'rot{tried}', f'key{tried}', tried))
        served += status == 200
    return dict(tried=tried, served=served, refused=tried - served,
                figure=f'store grew {(store_bytes(server) - size0) / 1e6:.1f} MB in 10 s')


def store_bytes(server):
    if not server.data_file:
        return 0
    return sum(os.path.getsize(server.data_file + ext) for ext in ('', '-wal')
               if os.path.exists(server.data_file + ext))


def case_rates(server, scale):
    refused_uid = 0
    for i in range(300):
        for _ in range(3):
            status, _, _ = request(server.game, get_data(f'many{i}'))
            refused_uid += status == 429
    accepted = 0
    for i in range(40):
        status, _, _ = request(server.web, '/rank', web_form({'Country': 102, 'AddIntegral': 1}, f'voter-{i}'))
        accepted += status == 200
    return dict(tried=900 + 40, served=900 - refused_uid + accepted, refused=refused_uid + 40 - accepted,
                figure=f'300 user ids x 3 getData: {refused_uid} refused; 40 devices: {accepted} of 40 votes taken')


def case_lock(server, scale):
    if not server.data_file:
        return dict(tried=0, served=0, refused=0, figure='SQLite only')
    request(server.game, put_data('locked', 'goldCnt', 1))
    holder = sqlite3.connect(server.data_file, timeout=1, isolation_level=None)
    holder.execute('BEGIN EXCLUSIVE')
    results = []

    def writer():
        results.append(('put',) + request(server.game, put_data('locked', 'goldCnt', 2), timeout=20)[::2])

    t = threading.Thread(target=writer)
    t.start()
    time.sleep(0.2)
    for _ in range(3):
        results.append(('get',) + request(server.game, get_data('locked'), timeout=20)[::2])
    t.join()
    holder.execute('ROLLBACK')
    holder.close()
    reads = [r for r in results if r[0] == 'get']
    write = [r for r in results if r[0] == 'put'][0]
    return dict(tried=len(results), served=sum(r[1] == 200 for r in results),
                refused=sum(r[1] != 200 for r in results),
                figure=f'reads {", ".join(f"{r[1]} in {r[2]:.2f} s" for r in reads)}; '
                f'the write {write[1]} in {write[2]:.2f} s')


def case_logflood(server, scale):
    lines0 = server.read_log().count('\n')
    stop = time.monotonic() + 10
    tried = [0]

    def flood():
        while time.monotonic() < stop:
            request(server.game, '/getData?uid=x&strKey=goldCnt&gameid=1&sign=bad')
            tried[0] += 1

    threads = [threading.Thread(target=flood) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    time.sleep(1.5)
    lines = server.read_log().count('\n') - lines0
    return dict(tried=tried[0], served=0, refused=tried[0], figure=f'{lines} log lines for {tried[0]} refusals')


def case_settings(binary, folder):
    rows = []
    for setting in ('server.gamePort=70000', 'server.threads=20000', 'server.importJson=/dev/zero'):
        proc = subprocess.Popen([binary, '--set', setting, '--set', 'server.webPort=0', '--set',
                                 'server.dataFile='] + ([] if 'gamePort' in setting else ['--set', 'server.gamePort=0']),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        time.sleep(3)
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(timeout=3)
                how = 'ran; stopped on SIGTERM'
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
                how = 'ran; ignored SIGTERM'
        else:
            how = f'exit {proc.returncode}'
        text = proc.stdout.read().decode(errors='replace')
        lines = text.splitlines()
        line = next((l for l in lines if l.startswith('[E]') or 'terminate' in l), '') or \
            next((l for l in lines if 'listening' in l), '')
        rows.append(f'{setting}: {how}: {line.strip()[:120]}')
    return rows


CASES = {'crowd': case_crowd, 'trickle': case_trickle, 'silent': case_silent, 'mixed': case_mixed,
         'headers': case_headers,
         'chunked': case_chunked, 'votes': case_votes, 'diskfill': case_diskfill, 'rates': case_rates,
         'lock': case_lock, 'logflood': case_logflood}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--server', default=common.SERVER)
    parser.add_argument('--store', default='both', choices=('sqlite', 'postgres', 'both'))
    parser.add_argument('--cases', default=','.join(list(CASES) + ['settings']))
    parser.add_argument('--scale', type=float, default=1.0)
    args = parser.parse_args()
    common.require(args.server)
    wanted = args.cases.split(',')
    folder = tempfile.mkdtemp(prefix='crowd-', dir=os.path.join(common.ROOT, 'build'))
    pg = None
    try:
        stores = []
        if args.store in ('sqlite', 'both'):
            stores.append('sqlite')
        if args.store in ('postgres', 'both') and os.path.isdir('/usr/lib/postgresql'):
            pg = Postgres(folder)
            stores.append('postgres')
        for store in stores:
            for name in wanted:
                if name not in CASES:
                    continue
                if name == 'lock' and store != 'sqlite':
                    continue
                server = Server(args.server, folder, pg.new_database() if store == 'postgres' else 'sqlite')
                try:
                    row = CASES[name](server, args.scale)
                    rss, hwm = server.rss()
                    alive = server.proc.poll() is None
                finally:
                    server.stop()
                print(f'{store:8} {name:9} tried {row["tried"]:6} served {row["served"]:6} refused '
                      f'{row["refused"]:6} | {row["figure"]} | RSS {server.rss_start // 1024} MB -> peak '
                      f'{max(hwm, row.get("peak", 0)) // 1024} MB -> {rss // 1024} MB'
                      f'{"" if alive else " | THE SERVER DIED"}', flush=True)
        if 'settings' in wanted:
            for row in case_settings(args.server, folder):
                print('settings  ' + row, flush=True)
    finally:
        if pg:
            pg.stop()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
