// Lets the autoplay bot play the first stages in the machine's Chromium as a phone and takes a
// screenshot of every offer screen as the bot acts on it (the skin offer, the skin screen, the
// gauge, the present box). Usage:
//   node tools/web-offer-shots.mjs <build/web/out> <folder> [width height dpr] [stages]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
const width = Number(process.argv[4] || 390);
const height = Number(process.argv[5] || 844);
const dpr = Number(process.argv[6] || 3);
const stages = Number(process.argv[7] || 8);
fs.mkdirSync(shots, { recursive: true });
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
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
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await chromium.launch({
  executablePath: execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim(),
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const tag = `${width}x${height}`;
const taken = [];
try {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  let pending = Promise.resolve();
  let done = false;
  // One picture per kind of line, the first time it comes.
  const kinds = [
    ['promotion', /^offer stage=\d+ promotion/],
    ['skins', /^skins stage=/],
    ['gauge', /^offer stage=\d+ gauge \d+->\d+ next/],
    ['gauge-open', /^offer stage=\d+ gauge \d+->100 open/],
    ['present-box', /^present box stage=/],
  ];
  const seen = new Set();
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('autoplay:')) done = true;
    for (const [kind, pattern] of kinds) {
      if (seen.has(kind) || !pattern.test(text)) continue;
      seen.add(kind);
      const file = path.join(shots, `web-${kind}-${tag}.png`);
      pending = pending.then(() => page.screenshot({ path: file })).then(() => taken.push(file));
    }
    if (/^(offer|skins|present box|stage) /.test(text)) console.log(text);
  });
  await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay=${stages}&buy-skins`);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const until = Date.now() + 280000;
  while (!done && seen.size < kinds.length && Date.now() < until) await page.waitForTimeout(500);
  await pending;
  console.log(`wrote ${taken.join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
