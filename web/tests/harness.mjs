// What the browser tests and the page tools share: a static server for the web build on the
// loopback address, the machine's Chromium started headless, and a tally of named checks.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.data': 'application/octet-stream', '.png': 'image/png',
  '.ico': 'image/x-icon', '.webmanifest': 'application/manifest+json',
};

// Serves the files of the folder `root` (index.html for "/"); `route(req, res, name)` may answer
// a request first and return true. Resolves to the listening server, on `port` (0: a free one).
export function serve(root, route = () => false, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (route(req, res, name)) return;
    const file = path.join(root, name === '/' ? 'index.html' : name);
    const inside = file.startsWith(root + path.sep);
    if (!inside || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// The address of a server from serve().
export function origin(server) {
  return `http://127.0.0.1:${server.address().port}`;
}

// The machine's Chromium (never a downloaded one): $CHROMIUM, else the first on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (tools/install-deps.sh installs it)');
}

// Headless Chromium with WebGL 2 in software and none of its own network traffic.
export function launchChromium() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
}

// Named checks printed as they are made, and the closing "N passed, N failed" line.
export function checks(suite) {
  let passed = 0, failed = 0;
  return {
    check(name, ok, detail = '') {
      if (ok) ++passed; else ++failed;
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ' — ' + detail : ''}`);
      return ok;
    },
    summary() {
      console.log(`${suite}: ${passed} passed, ${failed} failed`);
      return failed;
    },
  };
}
