// Driving the real game in a page, shared by the browser tests: the play director's statuses,
// a Game (the probe, the host's stats, a finger or a mouse) and slideKey, which plays a stage's
// lock as a player does.

// The play director's statuses (PlayShopSceneDirector::kPlayStatus).
export const Status = { Title: 2, WillPlay: 3, Playing: 4, PlayingCantTouch: 5, Clear: 9 };

// One game in one page: the probe, the host's stats, and a finger (touch) or a mouse (desktop).
export class Game {
  constructor(page, cdp, touch) {
    this.page = page;
    this.cdp = cdp;
    this.touch = touch;
  }
  probe() {
    return this.page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._td_game_probe())));
  }
  stats() {
    return this.page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._td_host_stats())));
  }
  // The CSS pixels of one of the game's drawing pixels, and where the stage's bottom left is.
  async geometry() {
    const [s, p, dpr] = [await this.stats(), await this.probe(),
                         await this.page.evaluate(() => devicePixelRatio)];
    const [sx, , sw, sh] = s.stage;
    const css = sw / dpr / p.screen[0];
    return { css, left: sx / dpr, bottom: sh / dpr, width: sw / dpr, height: sh / dpr,
             screen: p.screen };
  }
  async until(what, test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const p = await this.probe();
      if (test(p)) return p;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(p)}`);
      await this.page.waitForTimeout(100);
    }
  }
  async down(x, y) {
    if (this.touch)
      await this.cdp.send('Input.dispatchTouchEvent',
                          { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.down();
    }
  }
  async move(x, y) {
    if (this.touch)
      await this.cdp.send('Input.dispatchTouchEvent',
                          { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
    else await this.page.mouse.move(x, y);
  }
  async up(x, y) {
    if (this.touch)
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    else {
      await this.page.mouse.move(x, y);
      await this.page.mouse.up();
    }
  }
  async tap(x, y) {
    await this.down(x, y);
    await this.page.waitForTimeout(80);
    await this.up(x, y);
  }
}

// Slides the key with small moves until the probe reports every pin set, holds it for the
// second, and lifts once the lock turns. Returns how far (world units) the first full step
// would move the key for a slide across the drawn game's whole width.
export async function slideKey(game) {
  const g = await game.geometry();
  const y = g.height * 0.72;  // over the side view
  let x = g.left + g.width / 2;
  await game.down(x, y);
  let measured = null;
  const end = Date.now() + 90_000;
  for (;;) {
    const p = await game.probe();
    if (!p.key || p.key.open || p.status !== Status.Playing) break;
    if (Date.now() > end) throw new Error(`the key did not reach its place: ${JSON.stringify(p)}`);
    const remaining = p.key.toCorrectPixels * g.css;  // CSS pixels to go
    if (Math.abs(remaining) < 0.2 && p.key.pinsCorrect === p.key.pins) {
      await game.page.waitForTimeout(150);  // hold still: the second runs
      continue;
    }
    const step = Math.max(-8, Math.min(8, remaining));
    if (x + step < g.left + 10 || x + step > g.left + g.width - 10) {
      // At the stage's edge: lift and take hold again on the other side, as a thumb does.
      await game.up(x, y);
      x = step > 0 ? g.left + 20 : g.left + g.width - 20;
      await game.page.waitForTimeout(60);
      await game.down(x, y);
      await game.page.waitForTimeout(60);
      continue;
    }
    x += step;
    await game.move(x, y);
    await game.page.waitForTimeout(40);
    if (measured === null && Math.abs(step) >= 8) {
      const after = await game.probe();
      if (after.key && !after.key.open && after.key.x !== p.key.x) {
        // World units of key travel for a slide across the whole drawn game.
        measured = (after.key.x - p.key.x) / step * g.width;
      }
    }
  }
  await game.up(x, y);
  return measured;
}
