// Takes screenshots of the game itself in the machine's Chromium as a phone: the title, then
// play after a tap on start. Usage: node tools/web-game-shots.mjs <build/web/out> <folder>
import fs from 'node:fs';
import path from 'node:path';

import { launchChromium, origin, serve } from '../web/tests/harness.mjs';

const root = path.resolve(process.argv[2] || 'build/web/out');
const shots = path.resolve(process.argv[3] || 'build/screenshots');
fs.mkdirSync(shots, { recursive: true });
const server = await serve(root);
const browser = await launchChromium();
try {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  await page.goto(`${origin(server)}/`);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 60000 });
  await page.waitForTimeout(4000);
  await page.screenshot({ path: path.join(shots, 'web-title.png') });
  await page.touchscreen.tap(195, 420);
  await page.waitForTimeout(6000);
  await page.screenshot({ path: path.join(shots, 'web-play.png') });
  console.log(`wrote ${shots}/web-title.png and web-play.png`);
} finally {
  await browser.close();
  server.close();
}
