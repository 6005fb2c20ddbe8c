#!/usr/bin/env python3
"""A hostile HTTP server on 127.0.0.1 against rollway-sim boot, one bad-reply mode at a time.

The game server and the web account both point at the server, which answers every request in the
mode under test: no answer, a closed or reset connection, bytes that are not HTTP, error statuses,
redirect loops, bodies that are empty, not JSON, not UTF-8, nested deeply, huge or dripping, replies
with the wrong types, and more. Boot runs a few seconds with a short HTTP time-out; it must exit 0
with its profile report, with no sanitizer report, within the run's seconds plus one time-out and a
margin (a request still hanging at exit must not hold the game).

    tools/faultloops/hostile_http.py [--rounds N] [--seconds S] [--timeout T]
"""
import argparse
import json
import os
import socket
import socketserver
import struct
import tempfile
import threading
import time

import common


def ok(body, extra=b'', status=b'200 OK'):
    if isinstance(body, str):
        body = body.encode('utf-8')
    return (b'HTTP/1.1 ' + status + b'\r\nContent-Type: application/json\r\nContent-Length: ' +
            str(len(body)).encode() + b'\r\nConnection: close\r\n' + extra + b'\r\n' + body)


DEEP = '[' * 200000 + ']' * 200000

# mode -> bytes to send, or a function(sock, port) doing something nastier
MODES = {
    'no answer': 'hang',
    'close at once': b'',
    'reset': 'reset',
    'not HTTP': b'\x00\xff garbage \r\n\r\n\x01\x02',
    'HTTP/0.9 body': b'{"result":0}',
    'empty body': ok(''),
    'not JSON': ok('<html>busy</html>'),
    'not UTF-8': ok(b'{"result":0,"strValue":"\xff\xfe\xc3","HasError":false,"Value":"\xe2\x28"}'),
    'NUL bytes': ok(b'{"result":0\x00,"x":"\x00"}'),
    'nested deeply': ok(DEEP),
    'nested deeply in a string': ok(json.dumps({'result': 0, 'countryTickets': DEEP, 'Value': DEEP})),
    'huge body': ok('[' + '1,' * 5_000_000 + '1]'),
    'huge header': b'HTTP/1.1 200 OK\r\nX-Big: ' + b'a' * 2_000_000 + b'\r\nContent-Length: 2\r\n\r\n{}',
    'short of its length': b'HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n{"result":0',
    'dripping': 'drip',
    'status 500': ok('{"result":0}', status=b'500 Internal Server Error'),
    'status 404': ok('', status=b'404 Not Found'),
    'status 204': b'HTTP/1.1 204 No Content\r\n\r\n',
    'status 999': ok('{}', status=b'999 What'),
    'redirect to itself': 'redirect-self',
    'redirect elsewhere': b'HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/x\r\nContent-Length: 0\r\n\r\n',
    'bad chunks': b'HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{"result":0}\r\n0\r\n\r\n',
    'bad gzip': ok(b'\x1f\x8b\x08\x00garbage', extra=b'Content-Encoding: gzip\r\n'),
    'continue forever': 'continue',
    'wrong types': ok('{"result":"0","intValue":"x","floatValue":[],"strValue":5,"HasError":"no",'
                      '"ErrorCode":"E","Value":{},"Ranks":"none","countryTickets":7}'),
    'extreme numbers': ok('{"result":1e400,"intValue":99999999999999999999,"floatValue":-1e39,'
                          '"ErrorCode":70000,"rank":-9223372036854775809}'),
    'nulls': ok('{"result":null,"intValue":null,"strValue":null,"HasError":null,"Value":null,"Ranks":null}'),
    'an array': ok('[{"result":0}]'),
    'duplicate keys': ok('{"result":0,"result":1,"HasError":false,"HasError":true}'),
    'a ranking of 100000': ok(json.dumps({'HasError': False, 'ErrorCode': 0,
                                          'Ranks': [{'CountryType': 101, 'Integral': i} for i in range(100000)]})),
    'country tickets garbage': ok(json.dumps({'countryTickets': '[{"Country":"x"}, 5, null]', 'result': 0})),
    'a big string value': ok(json.dumps({'result': 0, 'strValue': 'x' * 900_000, 'HasError': False,
                                         'Value': 'y' * 900_000})),
    'extra bytes after the reply': ok('{"result":0}') + b'HTTP/1.1 200 OK\r\n\r\nmore',
}


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(30)
        mode = self.server.mode
        try:
            data = b''
            while b'\r\n\r\n' not in data:
                chunk = sock.recv(65536)
                if not chunk:
                    return
                data += chunk
            action = MODES[mode]
            if action == 'hang':
                self.server.stop.wait(60)
            elif action == 'reset':
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
            elif action == 'drip':
                for byte in ok('{"result":0,"HasError":false}'):
                    if self.server.stop.wait(0.5):
                        return
                    sock.sendall(bytes([byte]))
            elif action == 'redirect-self':
                port = self.server.server_address[1]
                sock.sendall(f'HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:{port}/again\r\n'
                             'Content-Length: 0\r\n\r\n'.encode())
            elif action == 'continue':
                while not self.server.stop.wait(0.2):
                    sock.sendall(b'HTTP/1.1 100 Continue\r\n\r\n')
            else:
                sock.sendall(action)
        except OSError:
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, mode):
        super().__init__(('127.0.0.1', 0), Handler)
        self.mode = mode
        self.stop = threading.Event()


def boot(data_dir, url, seconds, timeout):
    args = [common.SIM, '--data', data_dir, '--set', f'gameServer.ipPort={url}', '--set', f'webAccount.url={url}',
            '--set', f'webAccount.testUrl={url}', '--set', f'http.timeoutSeconds={timeout}',
            'boot', '--seconds', str(seconds)]
    # Boot's own seconds, then at most one request's time-out at exit, and a margin for the sanitizers.
    return common.run(args, seconds + timeout + 20)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rounds', type=int, default=2, help='each mode, first run and ordinary run')
    parser.add_argument('--seconds', type=float, default=4)
    parser.add_argument('--timeout', type=float, default=3)
    args = parser.parse_args()
    common.require(common.SIM)
    tally = common.Tally('hostile HTTP server against boot')
    for mode in MODES:
        server = Server(mode)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        url = f'http://127.0.0.1:{server.server_address[1]}'
        with tempfile.TemporaryDirectory(prefix='rollway-hostile-') as tmp:
            for round_ in range(args.rounds):
                # Round 0 is a first run (an empty store); later rounds start from its store.
                outcome = boot(os.path.join(tmp, 'data'), url, args.seconds, args.timeout)
                fault = outcome.fault(ok_codes=(0,))
                if not fault:
                    try:
                        report = json.loads(outcome.out)
                        if not isinstance(report, dict):
                            fault = 'the report is not a JSON object'
                    except ValueError:
                        fault = f'no JSON report: {outcome.out[:200]!r}'
                run_kind = 'first run' if round_ == 0 else 'ordinary run'
                tally.add(f'{mode} ({run_kind}, {outcome.seconds:.1f} s)', fault)
                print(f'  {mode:28} {run_kind:13} {outcome.seconds:5.1f} s  {"ok" if not fault else fault}',
                      flush=True)
        server.stop.set()
        server.shutdown()
        server.server_close()
    print(f'{len(MODES)} modes')
    return tally.report()


if __name__ == '__main__':
    raise SystemExit(main())
