// Page load to the game's first drawn frame in headless Chromium: the median of several fresh
// page loads (each in a new browser context, so nothing is cached between them), from the start
// of navigation to the first animation frame after the engine reports a frame drawn.
// Usage: NODE_PATH=tools/node/node_modules node tools/web-first-frame.mjs build/web/out [runs]

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const root = path.resolve(process.argv[2] || 'build/web/out');
const runs = Number(process.argv[3] || 7);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name]).toString().trim();
    } catch {}
  }
  throw new Error('no Chromium on PATH');
}

// In the page: watch each animation frame for the engine's first drawn frame.
function watchFirstFrame() {
  const tick = () => {
    try {
      if (window.Module && Module._td_host_stats &&
          JSON.parse(Module.UTF8ToString(Module._td_host_stats())).frames >= 1) {
        window.__firstFrameAt = performance.now();
        return;
      }
    } catch {}
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const times = [];
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                               deviceScaleFactor: 2, hasTouch: true,
                                               isMobile: true });
    const page = await context.newPage();
    await page.addInitScript(watchFirstFrame);
    await page.goto(url);
    await page.waitForFunction(() => window.__firstFrameAt !== undefined, null,
                               { timeout: 60000 });
    times.push(await page.evaluate(() => window.__firstFrameAt));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`web first frame: median ${median.toFixed(0)} ms (best ${times[0].toFixed(0)} ms, ` +
            `${runs} page loads)`);
