"""A forwarding HTTP proxy on 127.0.0.1 that the fault loops put in front of a reference server.

Every GET and POST is forwarded to `upstream` (which may be changed while it runs, as when the server
is restarted on new ports) and its reply sent back, unless a rule says otherwise:

- `failing` (key -> mode, a mode of MODES) makes that key's "/getData" fail without reaching the
  server;
- `decide(method, path, params)` (params: the query and form members, each with its first value)
  may answer 'drop': the request is forwarded, so the server acts on it, and then the reply is lost
  (the connection is closed), as when a phone leaves the network between the request and its reply.

A request that cannot be forwarded (the server is down) is answered by closing the connection.
"""
import http.server
import socket
import socketserver
import struct
import threading
import time
import urllib.error
import urllib.parse
import urllib.request

MODES = ['close', 'reset', 'hang', 'http500', 'http429', 'http503', 'notjson', 'novalue']


class Proxy:
    def __init__(self, upstream, decide=None):
        self.upstream = upstream
        self.failing = {}
        self.decide = decide
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = 'HTTP/1.1'

            def log_message(self, *args):
                pass

            def do_GET(self):
                self.handle_request(None)

            def do_POST(self):
                length = int(self.headers.get('Content-Length') or 0)
                self.handle_request(self.rfile.read(length) if length > 0 else b'')

            def handle_request(self, body):
                url = urllib.parse.urlsplit(self.path)
                params = {k: v[0] for k, v in urllib.parse.parse_qs(url.query).items()}
                if body and 'x-www-form-urlencoded' in (self.headers.get('Content-Type') or ''):
                    params.update({k: v[0] for k, v in urllib.parse.parse_qs(body.decode('utf-8', 'replace')).items()})
                mode = proxy.failing.get(params.get('strKey', '')) if url.path == '/getData' else None
                if mode in ('close', 'reset', 'hang'):
                    if mode == 'hang':
                        time.sleep(4)  # past the client's 3 s time-out
                    if mode == 'reset':
                        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
                    return self.hang_up()
                if mode and mode.startswith('http'):
                    return self.answer(int(mode[4:]), b'<html>busy</html>')
                if mode == 'notjson':
                    return self.answer(200, b'<html>not json</html>')
                if mode == 'novalue':
                    return self.answer(200, b'{"result":0}')
                action = proxy.decide(self.command, url.path, params) if proxy.decide else None
                headers = {}
                if body is not None and self.headers.get('Content-Type'):
                    headers['Content-Type'] = self.headers['Content-Type']
                request = urllib.request.Request(proxy.upstream + self.path, data=body, headers=headers,
                                                 method=self.command)
                try:
                    with urllib.request.urlopen(request, timeout=10) as reply:
                        status, data = reply.status, reply.read()
                except urllib.error.HTTPError as e:
                    status, data = e.code, e.read()
                except OSError:
                    return self.hang_up()
                if action == 'drop':
                    return self.hang_up()
                self.answer(status, data)

            def hang_up(self):
                self.close_connection = True
                self.connection.close()

            def answer(self, status, body):
                self.send_response(status)
                self.send_header('Content-Type', 'application/json')
                self.send_header('Content-Length', str(len(body)))
                self.end_headers()
                self.wfile.write(body)

        class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            request_queue_size = 128

        self.httpd = Server(('127.0.0.1', 0), Handler)
        self.url = f'http://127.0.0.1:{self.httpd.server_address[1]}'
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
