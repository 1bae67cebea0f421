// Browser test of offline play: serves a copy of the web build, loads the game as a phone and
// waits for the service worker to keep every file of the build; then goes offline (the browser
// offline and the server stopped), reloads, sees the title and plays stage 1 by touch; then
// puts a new build on the server (index.html and shell.js changed, sw.js written anew by the
// build's own tool), comes back online and checks that a reload still shows the old build whole
// while the new one installs, and that the reload after that shows the new build whole. Last, a
// Japanese device: the font pack it fetched before the worker came is kept, and its title starts
// offline with no glyph missing.
// Usage: node web/tests/offline.test.mjs <build/web/out> <screenshot folder>

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import { Game, Status, slideKey } from './game-driver.mjs';
import { checks, launchChromium, origin, serve } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '..', '..');
const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
fs.mkdirSync(shots, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tumblerden-offline-'));
fs.cpSync(root, work, { recursive: true });

const { check, summary } = checks('web-offline');

// Waits (reloads and navigations allowed) until `test` holds in the page.
async function until(page, what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      const value = await page.evaluate(test);
      if (value) return value;
    } catch { /* the page is between documents */ }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(200);
  }
}

// Which build the page shows: the marks of index.html and of shell.js, which a mix would split.
const buildOf = (page) => page.evaluate(() => ({
  page: document.documentElement.dataset.build || '1',
  shell: String(window.tdTestBuild || 1),
}));
const cachesOf = (page) => page.evaluate(async () => {
  const out = {};
  for (const name of await caches.keys()) out[name] = (await (await caches.open(name)).keys()).length;
  return out;
});
// The files every page loads: all but the worker, the deployer's settings and the font packs.
const buildFiles = (folder) => fs.readdirSync(folder, { recursive: true })
  .filter((f) => fs.statSync(path.join(folder, f)).isFile() &&
                 !['sw.js', 'settings.json'].includes(f) && !f.startsWith('fonts-')).length;

let server = await serve(work);
const port = server.address().port;
const base = `${origin(server)}/`;
const browser = await launchChromium();
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));
const game = new Game(page, await context.newCDPSession(page), true);
try {
  // Install: the first visit registers the worker, which keeps every file of the build.
  await page.goto(base);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await until(page, 'the service worker to control the page',
              () => navigator.serviceWorker.controller !== null);
  const installed = await cachesOf(page);
  const buildCaches = Object.keys(installed).filter((n) => /^tumblerden-[0-9a-f]{16}$/.test(n));
  check('installed: one cache for the build with every file of it',
        buildCaches.length === 1 && installed[buildCaches[0]] === buildFiles(work),
        `${JSON.stringify(installed)} for ${buildFiles(work)} files`);

  // Offline: no network and no server.
  await context.setOffline(true);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const title = await game.until('the title offline', (p) => p.status === Status.Title, 30);
  check('offline: the page starts and shows the title', title.stage >= 1, `stage ${title.stage}`);
  await page.waitForTimeout(1500);  // the title's show animation
  const g = await game.geometry();
  await game.tap(g.left + g.width / 2, g.height * 0.45);
  await game.until('play', (p) => p.status === Status.Playing && p.key, 30);
  await page.waitForTimeout(600);
  await slideKey(game);
  await game.until('the box to open', (p) => !p.key || p.key.open, 15);
  await game.until('the clear screen', (p) => p.status === Status.Clear, 30);
  await page.screenshot({ path: path.join(shots, 'offline-clear.png') });
  check('offline: a stage played by touch to its clear screen', true);

  // A new build on the server, its service worker written by the build's own tool.
  const index = path.join(work, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
    .replace('<html lang="en">', '<html lang="en" data-build="2">'));
  fs.appendFileSync(path.join(work, 'shell.js'), '\nwindow.tdTestBuild = 2;\n');
  execFileSync('python3', [path.join(source, 'tools', 'web-offline.py'), work,
                           path.join(source, 'web', 'offline', 'sw.js')]);
  server = await serve(work, () => false, port);
  await context.setOffline(false);

  // The next start still shows the old build, whole, while the new one installs beside it.
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const during = await buildOf(page);
  check('online again: the open build stays whole while the new one installs',
        during.page === '1' && during.shell === '1', JSON.stringify(during));
  await until(page, 'the new build to be installed', async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.waiting);
  });

  // The start after that is the new build, whole, and the old build's files are gone.
  await page.reload();
  await until(page, 'the new build to start', () =>
    document.documentElement.dataset.build === '2' && document.body.dataset.ready === '1');
  const after = await buildOf(page);
  check('the new build takes over at the next start, whole',
        after.page === '2' && after.shell === '2', JSON.stringify(after));
  await game.until('the title of the new build', (p) => p.status === Status.Title, 30);
  const kept = await cachesOf(page);
  const left = Object.keys(kept).filter((n) => /^tumblerden-[0-9a-f]{16}$/.test(n));
  check('only the new build is kept', left.length === 1 && !buildCaches.includes(left[0]),
        JSON.stringify(kept));
  check('no script errors', errors.length === 0, errors.join('; '));

  // A Japanese device: its font pack, fetched before the worker was there, is kept too, and the
  // game starts offline with it.
  const ja = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    locale: 'ja-JP',
  });
  const jaPage = await ja.newPage();
  jaPage.on('pageerror', (e) => errors.push(String(e)));
  await jaPage.goto(base);
  await jaPage.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const packs = await until(jaPage, 'the Japanese font pack to be kept', async () => {
    const found = [];
    for (const name of await caches.keys())
      for (const r of await (await caches.open(name)).keys())
        if (/fonts-/.test(r.url)) found.push(r.url.split('/').pop());
    return found.length >= 2 ? found.sort() : null;
  });
  check('a font pack used before the worker came is kept',
        packs.join() === 'fonts-jp.data,fonts-jp.js', packs.join(', '));
  await ja.setOffline(true);
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await jaPage.reload();
  await jaPage.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const jaGame = new Game(jaPage, null, true);
  const jaTitle = await jaGame.until('the Japanese title offline', (p) => p.status === Status.Title, 30);
  check('offline in Japanese: the title, with no glyph missing',
        jaTitle.missing_glyphs === 0, `${jaTitle.missing_glyphs} missing`);
  check('no script errors in Japanese', errors.length === 0, errors.join('; '));
  await ja.close();
} catch (e) {
  check('offline test ran to the end', false, String(e && e.stack || e));
  await page.screenshot({ path: path.join(shots, 'offline-failed.png') }).catch(() => {});
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(summary() === 0 ? 0 : 1);
