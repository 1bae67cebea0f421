// Browser test of the web build: serves the build folder on 127.0.0.1 (a free port), opens the
// engine test scene (?scene=EngineTest) in the machine's Chromium as a phone (touch, device pixel
// ratio 2), waits for loading to end, checks the canvas size and that the picture is not blank,
// drags a finger across the 3D view and checks the engine saw the touches and the picture turned,
// taps the scene's button, and reloads to see that the press stored in prefs.json survived; then
// opens the game with launch settings (a settings file beside the page, the status server, the
// remote configuration and the language in the page address) and checks that the game used them,
// Japanese among them: the title in Japanese from its first frame, from the font pack of its own
// that only a Japanese page downloads.
// Usage: node web/tests/page.test.mjs <build/web/out> <screenshot folder>

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { checks, launchChromium, origin, serve } from './harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
fs.mkdirSync(shots, { recursive: true });

// What the page asked the server for, and the launch settings it serves when asked to.
const requested = [];
const launch = { settings: null };
const statusDocument = JSON.stringify({ status: { review_url: '', interstitial_start_second: 7 },
                                        trap_a: [{ avarage: 1000, appear: 1.5 }] });

// The test's own answers: the status document, the remote settings and the settings file.
function route(req, res, name) {
  requested.push(req.url);
  if (name.startsWith('/tumblerden/status_')) {
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(statusDocument);
    return true;
  }
  if (name === '/config') {
    res.writeHead(200, { 'Content-Type': 'application/json' })
      .end(JSON.stringify({ test_name: 'web', test_type: 'a' }));
    return true;
  }
  if (name === '/settings.json' && launch.settings !== null) {
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(launch.settings);
    return true;
  }
  return false;
}

// Decodes an 8-bit RGB or RGBA PNG (what Chromium writes) into RGBA rows.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error('PNG bit depth ' + body[8]);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

function distinctColours(png) {
  const seen = new Set();
  for (let i = 0; i < png.pixels.length; i += 4)
    seen.add((png.pixels[i] << 16) | (png.pixels[i + 1] << 8) | png.pixels[i + 2]);
  return seen.size;
}

const { check, summary } = checks('web');

const server = await serve(root, route);
const url = `${origin(server)}/?scene=EngineTest`;
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    locale: 'de-DE',
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // What the console shows as errors (a failed download of the page's own files among them).
  const consoleErrors = [];
  const watchConsole = (p) => p.on('console', (m) => {
    if (m.type() === 'error') consoleErrors.push(`${m.text()} (${m.location().url})`);
  });
  watchConsole(page);
  const stats = async () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._td_host_stats())));

  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  check('page loaded and the engine started', true);
  // The loading screen fades out over the first frames and then goes.
  check('loading bar hidden', await page.waitForSelector('#loading', { state: 'hidden', timeout: 2000 })
    .then(() => true, () => false));
  check('no script errors', errors.length === 0, errors.join('; '));
  check('no console errors on a normal load', consoleErrors.length === 0, consoleErrors.join('; '));

  const s0 = await stats();
  const css = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { w: r.width, h: r.height, dpr: devicePixelRatio };
  });
  check('canvas drawn at CSS size × device pixel ratio',
        s0.framebufferWidth === Math.round(css.w * css.dpr) &&
        s0.framebufferHeight === Math.round(css.h * css.dpr),
        `${s0.framebufferWidth}×${s0.framebufferHeight} for ${css.w}×${css.h} @${css.dpr}`);
  check('system language from the browser, with its region', s0.language === 'de-de', s0.language);
  check('draw calls counted', s0.drawCalls > 0 && s0.quadBatches > 0, `${s0.drawCalls} draw calls`);

  const first = decodePng(await page.screenshot({ path: path.join(shots, 'web.png') }));
  const colours = distinctColours(first);
  check('canvas is not blank', colours > 100, `${colours} distinct colours`);
  check('a full screen in 60 draw calls or fewer', s0.drawCalls <= 60, `${s0.drawCalls} draw calls`);

  // A finger drag across the canvas, delivered as real touch events.
  const cdp = await context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
  await touch('touchStart', 100, 500);
  for (let i = 1; i <= 10; ++i) {
    await touch('touchMove', 100 + i * 20, 500);
    await page.waitForTimeout(20);
  }
  await touch('touchEnd', 300, 500);
  await page.waitForTimeout(100);
  const dragged = decodePng(await page.screenshot({ path: path.join(shots, 'web-drag.png') }));
  // The table turned under the finger: the middle band of the picture changed.
  const band = { y0: Math.round(dragged.height * 0.35), y1: Math.round(dragged.height * 0.6) };
  let changed = 0, total = 0;
  for (let y = band.y0; y < band.y1; y += 2)
    for (let x = 0; x < dragged.width; x += 2) {
      const i = (y * dragged.width + x) * 4;
      const d = Math.abs(dragged.pixels[i] - first.pixels[i]) +
                Math.abs(dragged.pixels[i + 1] - first.pixels[i + 1]) +
                Math.abs(dragged.pixels[i + 2] - first.pixels[i + 2]);
      if (d > 30) ++changed;
      ++total;
    }
  check('the drag turned the table', changed > total * 0.05,
        `${(100 * changed / total).toFixed(1)}% of the 3D view changed`);
  const s1 = await stats();
  check('touches reached the page', s1.touchEvents >= 12, `${s1.touchEvents} touch events`);
  check('the engine saw finger 0 for several frames', s1.touchFrames >= 2,
        `${s1.touchFrames} frames, ${s1.fingerEvents} finger events`);
  check('sound unlocked by the first touch', s1.audioUnlocked === true && s1.audio === 'openal',
        `${s1.audio}, unlocked ${s1.audioUnlocked}`);
  check('the music loop still plays', s1.voices >= 1, `${s1.voices} voices`);
  const unlocked = await page.evaluate(() =>
    Object.values(AL.contexts || {}).map((c) => c && c.audioCtx && c.audioCtx.state));
  check('Web Audio context running', unlocked.includes('running'), unlocked.join(','));
  check('page did not scroll', (await page.evaluate(() => window.scrollY)) === 0);

  // The button sits at the bottom centre of the scene's canvas, which is 1080 units wide: its
  // centre is content::kButtonCentre (188) units above the bottom edge.
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const buttonX = box.x + box.w / 2, buttonY = box.y + box.h - 188 * (box.w / 1080);
  await touch('touchStart', buttonX, buttonY);
  await page.waitForTimeout(50);
  await touch('touchEnd', buttonX, buttonY);

  // The press is stored in prefs.json, written through to the browser's storage, and is still
  // there after a reload.
  await page.waitForSelector('body[data-synced]', { timeout: 10000 });
  const readPresses = () => page.evaluate(() => {
    const text = Module.FS.readFile('/data/prefs.json', { encoding: 'utf8' });
    return JSON.parse(text).int['EngineTest.Presses'];
  });
  const pressesBefore = await readPresses();
  check('the button press was stored', pressesBefore === 1, `EngineTest.Presses = ${pressesBefore}`);
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const pressesAfter = await readPresses();
  check('prefs.json survives a reload', pressesAfter === pressesBefore,
        `${pressesBefore} then ${pressesAfter}`);
  check('no script errors after reload', errors.length === 0, errors.join('; '));

  // The page address carries the workbenches' settings: the treasure reveal of the cat.
  await page.goto(url.replace('scene=EngineTest', 'scene=TreasureBench&treasure=Cat'));
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await page.waitForTimeout(2000);
  const reveal = decodePng(await page.screenshot({ path: path.join(shots, 'web-treasure.png') }));
  let ginger = 0;
  for (let i = 0; i < reveal.pixels.length; i += 16) {
    const [r, g, b] = [reveal.pixels[i], reveal.pixels[i + 1], reveal.pixels[i + 2]];
    if (r > 180 && g > 90 && g < 190 && b < 90) ++ginger;
  }
  check('the treasure bench reveals the cat', ginger > reveal.pixels.length / 16 * 0.05,
        `${(100 * ginger / (reveal.pixels.length / 16)).toFixed(1)}% of the screen is ginger`);
  check('no script errors in the treasure bench', errors.length === 0, errors.join('; '));

  // The game itself with the launch settings of the page: the settings file beside it and the
  // status server, remote configuration and language from its address.
  const site = origin(server);
  launch.settings = JSON.stringify({ MediationBannerAdUnitId_Android: 'web-banner' });
  // A browser in German downloads no CJK face.
  check('no CJK font pack for a German browser', !requested.some((r) => r.startsWith('/fonts-')),
        requested.filter((r) => r.startsWith('/fonts-')).join(', '));
  requested.length = 0;
  const game = await context.newPage();
  game.on('pageerror', (e) => errors.push(String(e)));
  watchConsole(game);
  await game.goto(`${site}/?status-url=${encodeURIComponent(site)}` +
                  `&remote-config=${encodeURIComponent(site + '/config')}&language=ja`);
  await game.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  const gameStats = await game.evaluate(() => JSON.parse(Module.UTF8ToString(Module._td_host_stats())));
  check('the language from the page address', gameStats.language === 'ja', gameStats.language);
  // The title is in Japanese from the first frame the page shows, drawn from the Japanese pack
  // with no character missing.
  // Every frame until the title shows, from the first one: none of them in English.
  const seen = await game.evaluate(() => new Promise((resolve) => {
    const english = [];
    const until = performance.now() + 30000;
    const look = () => {
      const p = JSON.parse(Module.UTF8ToString(Module._td_game_probe()));
      english.push(...p.texts.filter((t) => t === 'TAP TO START' || t === 'the cosy locksmith'));
      if (p.texts.includes('タップしてスタート') || performance.now() > until) resolve({ probe: p, english });
      else requestAnimationFrame(look);
    };
    look();
  }));
  const probe = seen.probe;
  check('the title in Japanese from its first frame', probe.texts.includes('タップしてスタート') &&
        seen.english.length === 0, probe.texts.join(' | '));
  check('no glyph drawn missing', probe.missing_glyphs === 0, String(probe.missing_glyphs));
  check('the Japanese font pack downloaded', requested.includes('/fonts-jp.data'),
        requested.filter((r) => r.startsWith('/fonts-')).join(', ') || 'no pack');
  check('the loading page in Japanese',
        (await game.evaluate(() => document.querySelector('#sign p').textContent)) === '街の小さな鍵屋さん');
  const cached = await game.waitForFunction(() => {
    try { return Module.FS.readFile('/data/Request/data.json', { encoding: 'utf8' }); }
    catch (e) { return null; }
  }, null, { timeout: 20000 }).then((h) => h.jsonValue(), () => null);
  check('the status document downloaded from the page\'s status server and cached',
        cached !== null && JSON.parse(cached).status.interstitial_start_second === 7,
        requested.filter((r) => r.startsWith('/tumblerden/')).join(', ') || 'no request');
  check('the remote settings asked of the page\'s address', requested.includes('/config'),
        requested.join(', '));
  const settings = await game.evaluate(() => {
    try { return Module.FS.readFile('/settings.json', { encoding: 'utf8' }); } catch (e) { return null; }
  });
  check('the settings file beside the page handed to the game', settings === launch.settings);
  check('no script errors in the game', errors.length === 0, errors.join('; '));
  check('no console errors in the game', consoleErrors.length === 0, consoleErrors.join('; '));
} catch (e) {
  check('browser test ran to the end', false, String(e && e.stack || e));
} finally {
  await browser.close();
  server.close();
}
process.exit(summary() === 0 ? 0 : 1);
