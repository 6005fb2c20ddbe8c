'use strict';
// A small static server for the browser build on 127.0.0.1, with a few test routes that the backend
// check page asks for (an echo, chosen statuses, large replies, a reply that never comes).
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

// Serves root on 127.0.0.1 at a free port; resolves to { url, requests, close() }, requests being
// the paths asked for so far. proxies maps a path prefix ("/game/") to a server the page reaches
// through it, on its own origin.
function serve(root, { proxies = {} } = {}) {
  const hanging = new Set();
  const requests = [];
  const server = http.createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const url = new URL(req.url, 'http://127.0.0.1');
      requests.push(url.pathname);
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
      fs.readFile(file, (err, data) => {
        if (err) {
          res.writeHead(404, { 'Content-Type': 'text/plain' });
          res.end('not found');
          return;
        }
        res.writeHead(200, {
          'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
          'Content-Length': data.length,
        });
        res.end(data);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        requests,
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
  // node serve.js DIR: serves DIR until stopped, for a person to open.
  const root = path.resolve(process.argv[2] || '.');
  serve(root).then(({ url }) => console.log(`Serving ${root} at ${url}/`));
}
