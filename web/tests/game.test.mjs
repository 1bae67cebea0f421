// Browser test of the real game: serves the web build on 127.0.0.1 and plays stage 1 in the
// machine's Chromium at four screen shapes: two phones with touches (360x640, 390x844), a tablet
// with touches (768x1024) and a desktop browser with the mouse (1280x800). At each it taps the
// title, slides the key until every pin is set and holds it there, and waits for the box to open
// and the clear screen; on every screen it checks that no button lies outside the window and
// writes a screenshot (game-<screen>-<size>.png). On the first phone it reloads after the clear
// and checks that the stored progress moved on to stage 2. It also checks that the same slide,
// measured against the drawn game, moves the key as far on the phone as on the desktop.
// Usage: node web/tests/game.test.mjs <build/web/out> <screenshot folder>

import fs from 'node:fs';
import path from 'node:path';

import { Game, Status, slideKey } from './game-driver.mjs';
import { checks, launchChromium, origin, serve } from './harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
fs.mkdirSync(shots, { recursive: true });

const { check, summary } = checks('web-game');

// Every button the game offers now lies inside the window (probe rectangles are in drawing
// pixels of the stage, which lies inside the window).
function checkButtons(label, p, needSome = true) {
  const [w, h] = p.screen;
  const out = p.buttons.filter((b) => b.x < -0.5 || b.y < -0.5 || b.x + b.w > w + 0.5 ||
                                      b.y + b.h > h + 0.5);
  check(`${label}: every button on screen`, out.length === 0 && (p.buttons.length > 0 || !needSome),
        out.length ? out.map((b) => `${b.name} at ${b.x},${b.y} ${b.w}x${b.h} of ${w}x${h}`)
                         .join('; ')
                   : `${p.buttons.length} buttons`);
  // And none of them (but one as large as half the screen, as the title's tap-anywhere) lies
  // under a banner or a rectangle ad.
  const ads = (p.ads || []).filter((a) => a.kind === 'banner' || a.kind === 'rectangle');
  const under = [];
  for (const b of p.buttons) {
    if (b.w * b.h >= w * h / 2) continue;
    for (const a of ads)
      if (b.x < a.x + a.w - 0.5 && a.x < b.x + b.w - 0.5 && b.y < a.y + a.h - 0.5 &&
          a.y < b.y + b.h - 0.5)
        under.push(`${b.name} under the ${a.kind}`);
  }
  check(`${label}: no button under an ad`, under.length === 0,
        under.length ? under.join('; ') : `${ads.length} ads`);
}

const server = await serve(root);
const base = `${origin(server)}/`;
const browser = await launchChromium();
const sizes = [
  { name: '360x640', width: 360, height: 640, dpr: 2, touch: true },
  { name: '390x844', width: 390, height: 844, dpr: 2, touch: true },
  { name: '768x1024', width: 768, height: 1024, dpr: 1, touch: true },
  { name: '1280x800', width: 1280, height: 800, dpr: 1, touch: false },
];
const rates = {};
try {
  for (const size of sizes) {
    const context = await browser.newContext({
      viewport: { width: size.width, height: size.height }, deviceScaleFactor: size.dpr,
      hasTouch: size.touch, isMobile: size.touch,
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    const game = new Game(page, await context.newCDPSession(page), size.touch);
    try {
      await page.goto(base);
      await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
      await game.until('the title', (p) => p.status === Status.Title, 30);
      await page.waitForTimeout(1500);  // the title's show animation
      const title = await game.probe();
      await page.screenshot({ path: path.join(shots, `game-title-${size.name}.png`) });
      checkButtons(`${size.name} title`, title);
      check(`${size.name} title shows stage 1`, title.stage === 1, `stage ${title.stage}`);

      const g = await game.geometry();
      await game.tap(g.left + g.width / 2, g.height * 0.45);
      const play = await game.until('play', (p) => p.status === Status.Playing && p.key, 30);
      await page.waitForTimeout(600);  // the side view opens
      await page.screenshot({ path: path.join(shots, `game-play-${size.name}.png`) });
      checkButtons(`${size.name} play`, await game.probe(), false);
      check(`${size.name} play shows a lock`, play.key.pins >= 1, `${play.key.pins} pins`);

      rates[size.name] = await slideKey(game);
      await game.until('the box to open', (p) => !p.key || p.key.open, 15);
      check(`${size.name} the key opened the lock`, true);
      const clear = await game.until('the clear screen', (p) => p.status === Status.Clear, 30);
      await page.waitForTimeout(1500);  // the clear screen's show animation
      await page.screenshot({ path: path.join(shots, `game-clear-${size.name}.png`) });
      checkButtons(`${size.name} clear`, await game.probe());
      check(`${size.name} clear screen`, clear.status === Status.Clear);

      if (size.name === '390x844') {
        // Stored progress: the clear is in prefs.json, written through to the browser's
        // storage, and a reload starts at the next stage.
        await page.waitForSelector('body[data-synced]', { timeout: 10000 });
        await page.waitForTimeout(500);
        await page.reload();
        await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
        const stored = await page.evaluate(() =>
          JSON.parse(Module.FS.readFile('/data/prefs.json', { encoding: 'utf8' })).int);
        check('stage 1 stored as cleared', stored.is_clear_1 === 1, JSON.stringify(stored));
        const again = await game.until('the title after the reload',
                                       (p) => p.status === Status.Title, 30);
        check('after a reload the title offers stage 2', again.stage === 2, `stage ${again.stage}`);

        // A notched phone: with safe-area insets of 44 CSS pixels at the top and 34 at the
        // bottom, every button of the title keeps clear of them.
        await page.addStyleTag({ content: '#safe { padding: 44px 0 34px 0 !important; }' });
        await page.waitForTimeout(800);
        const g2 = await game.geometry();
        const notched = await game.probe();
        const top = notched.screen[1] - 44 / g2.css, bottom = 34 / g2.css;
        const inside = notched.buttons.filter((b) => b.w < notched.screen[0] * 0.9)
          .every((b) => b.y >= bottom - 0.5 && b.y + b.h <= top + 0.5);
        check('title buttons keep clear of a notch and a home indicator', inside,
              notched.buttons.map((b) => `${b.name} ${b.y.toFixed(0)}..${(b.y + b.h).toFixed(0)}`)
                .join(', ') + ` within ${bottom.toFixed(0)}..${top.toFixed(0)}`);
      }
      check(`${size.name} no script errors`, errors.length === 0, errors.join('; '));
    } catch (e) {
      check(`${size.name} played to the end`, false, String(e && e.stack || e));
      await page.screenshot({ path: path.join(shots, `game-failed-${size.name}.png`) })
        .catch(() => {});
    } finally {
      await context.close();
    }
  }
  // A slide moves the key as far across the drawn game with a finger on a phone as with a mouse
  // on a desktop browser: the travel per pixel, relative to the stage's width, agrees.
  const phone = rates['390x844'], desk = rates['1280x800'];
  if (phone && desk) {
    const ratio = phone / desk;
    check('the key follows finger and mouse alike', Math.abs(ratio - 1) < 0.05,
          `a slide across the game moves the key ${phone.toFixed(3)} on the phone, ` +
          `${desk.toFixed(3)} on the desktop`);
  } else {
    check('the key follows finger and mouse alike', false, 'no slide was measured');
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(summary() === 0 ? 0 : 1);
