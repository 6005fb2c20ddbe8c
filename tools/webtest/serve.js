'use strict';
// A small static server for the browser build on 127.0.0.1, with a few test routes that the backend
// check page asks for (an echo, chosen statuses, large replies, a reply that never comes).
//
// A file is sent from its precompressed copy beside it (file.br, file.gz) when the browser takes
// that encoding. A file whose name carries its content's hash (rollway.0123456789.wasm) may be kept
// for a year unasked ("immutable"); every other one (the page, the service worker, the music) is
// asked for again each time ("no-cache", answered 304 when unchanged).
const http = require('http');
const fs = require('fs');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
};

function testRoute(req, res, url, body, hanging) {
  const delay = Number(url.searchParams.get('delay') || 0);
  const answer = (status, text, headers = {}) =>
    setTimeout(() => {
      res.writeHead(status, { 'Content-Type': 'text/plain', ...headers });
      res.end(text);
    }, delay);
  if (url.pathname === '/echo') {
    const query = url.search;
    if (req.method === 'POST') {
      answer(200, `POST /echo ${req.headers['content-type'] || ''} ${body}`);
    } else {
      answer(200, `GET /echo${query}`);
    }
    return true;
  }
  const status = url.pathname.match(/^\/status\/(\d{3})$/);
  if (status) {
    answer(Number(status[1]), `status ${status[1]}`);
    return true;
  }
  if (url.pathname === '/big') {
    const bytes = Number(url.searchParams.get('bytes') || 0);
    if (url.searchParams.get('chunked')) {
      // No length announced: the body comes in pieces until the client stops reading.
      res.writeHead(200, { 'Content-Type': 'text/plain' });
      let sent = 0;
      const more = () => {
        while (sent < bytes) {
          const piece = Math.min(16384, bytes - sent);
          sent += piece;
          if (!res.write('x'.repeat(piece))) {
            res.once('drain', more);
            return;
          }
        }
        res.end();
      };
      more();
    } else {
      answer(200, 'x'.repeat(bytes));
    }
    return true;
  }
  if (url.pathname === '/hang') {
    hanging.add(res);
    res.on('close', () => hanging.delete(res));
    return true;
  }
  return false;
}

// Passes a request on to the server at target (http://127.0.0.1:PORT), its path without prefix.
function forward(req, res, body, prefix, target) {
  const upstream = http.request(
    new URL(req.url.slice(prefix.length - 1), target),
    { method: req.method, headers: { ...req.headers, host: new URL(target).host } },
    (reply) => {
      res.writeHead(reply.statusCode, reply.headers);
      reply.pipe(res);
    },
  );
  upstream.on('error', () => {
    res.writeHead(502, { 'Content-Type': 'text/plain' });
    res.end('upstream unavailable');
  });
  upstream.end(body);
}

const kHashed = /\.[0-9a-f]{10}\.[^/]+$/;

// The file (or its .br/.gz copy when the request takes it) with its headers.
function sendFile(req, res, file) {
  const accepted = String(req.headers['accept-encoding'] || '');
  const takes = (coding) =>
    accepted.split(',').some((item) => {
      const [name, ...params] = item.trim().split(';');
      const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
      return name.trim() === coding && (!q || Number(q.slice(2)) > 0);
    });
  let body = file;
  let encoding = null;
  for (const [coding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (takes(coding) && fs.existsSync(file + ext)) {
      body = file + ext;
      encoding = coding;
      break;
    }
  }
  fs.stat(body, (statErr, stat) => {
    if (statErr || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      res.end('not found');
      return;
    }
    const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': kHashed.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    fs.createReadStream(body).pipe(res);
  });
}

// Serves root on 127.0.0.1 at a free port (or `port`); resolves to { url, requests, setFilesReachable,
// override, close() }, requests being the paths asked for so far. proxies maps a path prefix ("/game/") to a
// server the page reaches through it, on its own origin. setFilesReachable(false) makes every file
// request fail as a dropped connection (the proxies and test routes still answer): a host that is gone.
function serve(root, { proxies = {}, port = 0 } = {}) {
  const hanging = new Set();
  const requests = [];
  let filesReachable = true;
  const overrides = new Map();
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const url = new URL(req.url, 'http://127.0.0.1');
      requests.push(url.pathname);
      // The test routes and proxies are never kept; a file says for itself (sendFile).
      res.setHeader('Cache-Control', 'no-store');
      const body = Buffer.concat(chunks);
      for (const [prefix, target] of Object.entries(proxies)) {
        if (url.pathname.startsWith(prefix)) {
          forward(req, res, body, prefix, target);
          return;
        }
      }
      if (testRoute(req, res, url, body.toString('utf8'), hanging)) {
        return;
      }
      if (!filesReachable) {
        req.socket.destroy();
        return;
      }
      const replaced = overrides.get(url.pathname === '/' ? '/index.html' : url.pathname);
      if (replaced !== undefined) {
        res.writeHead(200, {
          'Content-Type': kTypes[path.extname(url.pathname)] || 'text/html; charset=utf-8',
          'Cache-Control': 'no-cache',
        });
        res.end(replaced);
        return;
      }
      if (url.pathname === '/favicon.ico') {
        res.writeHead(204);
        res.end();
        return;
      }
      let file;
      try {
        file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
      } catch {
        res.writeHead(400);
        res.end();
        return;
      }
      if (!file.startsWith(path.normalize(root + path.sep)) && file !== path.normalize(root)) {
        res.writeHead(403);
        res.end();
        return;
      }
      if (fs.existsSync(file) && fs.statSync(file).isDirectory()) {
        file = path.join(file, 'index.html');
      }
      sendFile(req, res, file);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: bound } = server.address();
      resolve({
        url: `http://127.0.0.1:${bound}`,
        requests,
        setFilesReachable: (reachable) => {
          filesReachable = reachable;
        },
        // Serves text in place of the file at pathname ("/sw.js"): a new build's file, for a test.
        override: (pathname, text) => overrides.set(pathname, text),
        close: () =>
          new Promise((done) => {
            for (const res of hanging) res.destroy();
            server.closeAllConnections?.();
            server.close(() => done());
          }),
      });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  // node serve.js DIR [PORT]: serves DIR until stopped, for a person to open.
  const root = path.resolve(process.argv[2] || '.');
  serve(root, { port: Number(process.argv[3] || 0) }).then(({ url }) => console.log(`Serving ${root} at ${url}/`));
}
