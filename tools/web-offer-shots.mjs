// Lets the autoplay bot play the first stages in the machine's Chromium and takes a picture of
// every screen while the bot is on it: the title (on a page of its own, before the bot starts),
// the first stage's play with the finger down, every modal the first time it opens in a stage
// (the clear screen, the trap panel, the skin offer, the skin screen, the gauge, the present
// box), and the present box again with its first and third box open. Usage:
//   node tools/web-offer-shots.mjs <build/web/out> <folder> [width height dpr] [stages] [language]
// A device pixel ratio of 1 is a desktop browser (a mouse, no touch); above 1 a phone or tablet.
// The bot plays with ?buy-skins&watch-rewarded, so it accepts the skin offer and fills the gauge
// to the present box, and lingers on each clear screen so that it is pictured before the offer or
// gauge that follows it; with a language (a page's ?language=, e.g. ja) the page runs in it. The
// run ends with the bot's last line ("autoplay: ..."), which the page prints as the headless bot
// does; an error line stops the run with status 1.
import fs from 'node:fs';
import path from 'node:path';

import { launchChromium, origin, serve } from '../web/tests/harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
const width = Number(process.argv[4] || 390);
const height = Number(process.argv[5] || 844);
const dpr = Number(process.argv[6] || 3);
const stages = Number(process.argv[7] || 8);
const language = process.argv[8] || '';
// Seconds the bot looks at an offer screen before it taps.
const look = 4;
fs.mkdirSync(shots, { recursive: true });
const server = await serve(root);
const browser = await launchChromium();
const tag = language ? `${width}x${height}-${language}` : `${width}x${height}`;
const taken = [];
try {
  const mobile = dpr > 1;
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: mobile, isMobile: mobile,
  });
  // The title first, on a page of its own: the bot taps it away within a second.
  const lang = language ? `&language=${encodeURIComponent(language)}` : '';
  const titlePage = await context.newPage();
  await titlePage.goto(`${origin(server)}/?${lang.slice(1)}`);
  await titlePage.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await titlePage.waitForTimeout(4000);
  const titleFile = path.join(shots, `web-title-${tag}.png`);
  await titlePage.screenshot({ path: titleFile });
  taken.push(titleFile);
  await titlePage.close();
  const page = await context.newPage();
  let pending = Promise.resolve();
  // One picture after another; one that fails (a software-rendered page under load can take
  // longer than a screenshot waits) is reported and the rest go on.
  const missed = [];
  const shoot = (file) => {
    pending = pending
      .then(() => page.screenshot({ path: file, timeout: 90000 }))
      .then(() => taken.push(file),
        (e) => missed.push(`${path.basename(file)}: ${e.message.split('\n')[0]}`));
  };
  let done = false;
  let failed = '';
  // Pictures taken a while after a line of the bot, when the next screen has come and the bot
  // still looks at it (it waits `look` seconds before each tap on an offer screen): the offer or
  // gauge after a clear, the skin screen after the offer is accepted, the present box with its
  // first and third box open.
  const triggers = [
    [/^stage (\d+) /, 2500, (m) => `after-clear-${m[1]}`],
    [/^offer stage=\d+ promotion accepted/, 3000, () => 'skins'],
    [/^offer stage=\d+ gauge \d+->100 open/, look * 1000 + 2500, () => 'present-box-1'],
    [/^offer stage=\d+ gauge \d+->100 open/, 3 * look * 1000 + 2500, () => 'present-box-3'],
  ];
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('autoplay:')) {
      done = true;
      if (text.startsWith('autoplay: error')) failed = text;
      console.log(text);
    }
    for (const [pattern, delay, name] of triggers) {
      const m = text.match(pattern);
      if (!m) continue;
      const file = path.join(shots, `web-${name(m)}-${tag}.png`);
      setTimeout(() => {
        shoot(file);
      }, delay);
    }
    if (/^(offer|skins|present box|stage) /.test(text)) console.log(text);
  });
  triggers.push([/^stage (\d+) /, 5500, (m) => `offer-${m[1]}`]);
  await page.goto(
    `${origin(server)}/?autoplay=${stages}&buy-skins&watch-rewarded&linger=3&look=${look}${lang}`);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  for (const [name, delay] of [['play', 6000]]) {
    const file = path.join(shots, `web-${name}-${tag}.png`);
    setTimeout(() => {
      shoot(file);
    }, delay);
  }
  // Each modal the first time it opens in a stage (the clear screen among them), once its
  // pop-in is over.
  const pictured = new Set();
  const poll = setInterval(async () => {
    const probe = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._td_game_probe())))
      .catch(() => null);
    if (!probe || done) return;
    for (const modal of probe.modals || []) {
      const name = `${modal}-${probe.stage}`;
      if (pictured.has(name)) continue;
      pictured.add(name);
      const file = path.join(shots, `web-modal-${name}-${tag}.png`);
      setTimeout(() => {
        shoot(file);
      }, 450);
    }
  }, 200);
  // A minute a stage and two more: the page plays at the browser's pace, which software
  // rendering on a loaded machine makes slow.
  const limit = (stages + 2) * 60000;
  const until = Date.now() + limit;
  while (!done && Date.now() < until) await page.waitForTimeout(500);
  await page.waitForTimeout(1000);
  clearInterval(poll);
  await pending;
  console.log(`wrote ${taken.join(' ')}`);
  if (missed.length) console.error(`web-offer-shots: not taken: ${missed.join('; ')}`);
  if (!done) failed = `the bot did not finish within ${limit / 60000} minutes`;
  if (failed) {
    console.error(`web-offer-shots: ${failed}`);
    process.exitCode = 1;
  }
} finally {
  await browser.close();
  server.close();
}
