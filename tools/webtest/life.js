'use strict';
// The game's page as a phone plays it (360 × 640 CSS pixels at a device pixel ratio of 3, touch on),
// with the servers at the page's default addresses (/game and /account on its own origin):
//   the phone: the drawing buffer holds two pixels per CSS pixel, not three; the console of a normal
//              session holds no error and no warning;
//   interruptions: a hidden tab, a lost WebGL context (WEBGL_lose_context, restored in place, no
//              reload) and the phone turned sideways ("Turn your phone upright" over the game) each
//              leave the race paused with "Tap to continue", and one tap beside the card goes on;
//   two tabs: the second says "The game is open in another tab" and saves nothing; once the first
//              closes it starts again as the game's, with the first one's gold;
//   servers down: one console line of the game's per service, and one failed load per service.
// Pictures go to OUT (web-life-*.png). Nothing waits on a fixed time but the servers-down window.
const path = require('path');
const fs = require('fs');
const { serve } = require('./serve');
const { launch, waitFor } = require('./browser');
const { Journey } = require('./journey');

const kPhone = { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kSideways = { ...kPhone, width: 640, height: 360 };

const status = () => (window.Module && typeof Module.rollwayStatus === 'function' ? JSON.parse(Module.rollwayStatus()) : null);
const notice = () => {
  const n = document.getElementById('rollway-notice');
  return n && n.style.display !== 'none' ? n.textContent : '';
};

async function until(page, what, fn, timeoutMs = 60000, arg) {
  return waitFor(page, what, fn, { timeoutMs, arg });
}

async function statusUntil(page, what, condition, timeoutMs = 120000) {
  const r = await until(page, what, (src) => {
    const s = (0, eval)(`(${src.status})`)();
    return s && (0, eval)(`(${src.condition})`)(s) ? { ok: true, s } : s;
  }, timeoutMs, { status: status.toString(), condition: condition.toString() });
  return r.s;
}

async function noticeUntil(page, text, timeoutMs = 30000) {
  await until(page, `the notice "${text}"`, (src) => {
    const shown = (0, eval)(`(${src.notice})`)();
    return shown === src.text ? { ok: true } : { shown };
  }, timeoutMs, { notice: notice.toString(), text });
}

// Every console line of the page that is an error or a warning.
function watchConsole(page) {
  const lines = [];
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warn' || m.type() === 'warning') lines.push(`${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (err) => lines.push(`page error: ${err.message}`));
  return lines;
}

// The race paused by an interruption: "Tap to continue" under the card; the game time stands
// still; one tap beside the card (high on the screen) starts the countdown and the race goes on.
async function tapToContinue(j, page, what, failures) {
  await j.until(`${what}: "Tap to continue"`, (u) => u.texts.some((t) => t.text === 'Tap to continue') && u.pauses.length > 0, 20000);
  const before = (await j.ui()).gameTime;
  await new Promise((r) => setTimeout(r, 700));
  if ((await j.ui()).gameTime !== before) failures.push(`life: ${what}: the race ran on under "Tap to continue"`);
  await page.touchscreen.tap(kPhone.width / 2, 40);
  await j.waitGone('Tap to continue', 5000);
  await j.until(`${what}: the countdown over`, (u) => u.pauses.length === 0, 10000);
  const start = (await j.ui()).gameTime;
  await j.until(`${what}: the race going on`, new Function('u', `return u.gameTime >= ${start + 0.5};`), 30000);
}

async function phoneVisit(session, pageUrl, out, failures, report) {
  const page = await session.newPage('life: phone');
  await page.setViewport(kPhone);
  const lines = watchConsole(page);
  const j = new Journey(page);
  try {
    await page.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    await page.evaluate(() => { window.rollwayVisit = 'the same page'; });
    // A new player goes straight into the level-1 race.
    await statusUntil(page, 'the race', (s) => s.scene === 'Game');
    await j.waitFor('Swipe to steer', 60000);
    await j.waitGone('Swipe to steer', 60000);
    const buffer = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const box = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height, ratio: devicePixelRatio };
    });
    report.phoneBuffer = buffer;
    if (buffer.cssWidth !== kPhone.width || buffer.cssHeight !== kPhone.height) {
      failures.push(`life: on a ${kPhone.width} × ${kPhone.height} phone the canvas is ${buffer.cssWidth} × ${buffer.cssHeight} CSS pixels`);
    }
    if (Math.abs(buffer.width - 2 * buffer.cssWidth) > 1 || Math.abs(buffer.height - 2 * buffer.cssHeight) > 1) {
      failures.push(`life: at a pixel ratio of ${buffer.ratio} the drawing buffer is ${buffer.width} × ${buffer.height} for ` +
        `${buffer.cssWidth} × ${buffer.cssHeight} CSS pixels (not twice)`);
    }

    // Eight seconds of the race as a phone draws it: frames per second at the quality picked.
    const from = await page.evaluate(status);
    const to = await statusUntil(page, 'eight seconds of the race', new Function('s', `return s.timeMs >= ${from.timeMs + 8000};`), 60000);
    report.phoneRace = { fps: (1000 * (to.frame - from.frame)) / (to.timeMs - from.timeMs), quality: to.quality };

    // A hidden tab.
    await j.setHidden(true);
    await j.until('the race paused behind the hidden tab', (u) => u.pauses.includes('background'), 5000);
    await j.setHidden(false);
    await tapToContinue(j, page, 'back from the hidden tab', failures);

    // A lost WebGL context, given back: restored in place.
    await page.evaluate(() => { window.rollwayLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context'); window.rollwayLoseContext.loseContext(); });
    await j.until('the race standing still without its context', (u) => u.pauses.includes('context lost'), 10000);
    await page.evaluate(() => window.rollwayLoseContext.restoreContext());
    await j.until('the context back', (u) => !u.pauses.includes('context lost'), 10000);
    if ((await page.evaluate(() => window.rollwayVisit)) !== 'the same page') failures.push('life: the page reloaded after its context came back');
    await tapToContinue(j, page, 'after the lost context', failures);
    const frame = (await page.evaluate(status)).frame;
    await statusUntil(page, 'frames after the restore', new Function('s', `return s.frame >= ${frame + 30};`), 60000);
    const shot = path.join(out, 'web-life-restored.png');
    await page.screenshot({ path: shot });
    // A black canvas packs into a few kilobytes; the race drawn again is far more.
    const bytes = fs.statSync(shot).size;
    report.restoredPictureBytes = bytes;
    if (bytes < 20000) failures.push(`life: after the restore the race looks blank (${bytes} bytes of picture)`);

    // The phone turned sideways: the notice over the paused race; upright again: Tap to continue.
    await page.setViewport(kSideways);
    await noticeUntil(page, 'Turn your phone upright');
    await j.until('the race paused sideways', (u) => u.pauses.includes('background'), 5000);
    await page.screenshot({ path: path.join(out, 'web-life-sideways.png') });
    await page.setViewport(kPhone);
    await noticeUntil(page, '');
    await tapToContinue(j, page, 'upright again', failures);
    await page.screenshot({ path: path.join(out, 'web-life-phone.png') });
  } catch (err) {
    await page.screenshot({ path: path.join(out, 'web-life-failed.png') }).catch(() => {});
    const u = await j.ui().catch(() => null);
    failures.push(`life: phone: ${err.message} (on screen: ${u ? u.texts.map((t) => t.text).join(', ') : '?'})`);
  } finally {
    await page.close();
  }
  if (lines.length) failures.push(`life: a normal session's console has ${lines.length} error or warning line(s):\n    ${lines.slice(0, 20).join('\n    ')}`);
}

async function twoTabs(session, pageUrl, failures, report) {
  // Tab B opens once tab A runs (a tab behind another gets no animation frames).
  const a = await session.newPage('life: tab A');
  let b = null;
  try {
    await a.setViewport(kPhone);
    await a.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    const first = await statusUntil(a, 'tab A running', (s) => s.scene === 'Game' || s.scene === 'MainScene');
    b = await session.newPage('life: tab B');
    await b.setViewport(kPhone);
    await b.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    await noticeUntil(b, 'The game is open in another tab', 120000);
    if (!(await a.evaluate(() => Module.rollwayChangeGold(100)))) failures.push('life: tab A could not change its gold');
    await statusUntil(a, 'tab A saved', new Function('s', `return s.gold === ${first.gold + 100} && s.saved;`), 30000);
    await b.evaluate(() => Module.rollwayChangeGold(1));
    await new Promise((r) => setTimeout(r, 500));
    if ((await b.evaluate(status)).saved) failures.push('life: tab B says it saved its game');
    // Tab A closes: tab B starts again as the game's, from what tab A saved.
    const reloaded = b.waitForNavigation({ waitUntil: 'load', timeout: 120000 });
    await a.close();
    await reloaded;
    const taken = await statusUntil(b, 'tab B starting again as the game', (s) => s.frame > 5 && s.saved, 120000);
    await noticeUntil(b, '');
    report.twoTabs = { goldA: first.gold + 100, goldAfter: taken.gold };
    if (taken.gold !== first.gold + 100) failures.push(`life: after tab A closed, tab B has ${taken.gold} gold, not tab A's ${first.gold + 100}`);
  } catch (err) {
    failures.push(`life: two tabs: ${err.message}`);
  } finally {
    if (!a.isClosed()) await a.close();
    if (b) await b.close();
  }
}

async function serversDown(root, failures, report) {
  // Nothing listens on port 9 (discard) here: the front server answers 502 for both services.
  const site = await serve(root, { proxies: { '/game/': 'http://127.0.0.1:9', '/account/': 'http://127.0.0.1:9' } });
  const session = await launch({ width: kPhone.width, height: kPhone.height });
  try {
    const page = await session.browser.newPage();
    await page.setViewport(kPhone);
    const lines = watchConsole(page);
    await page.goto(`${site.url}/index.html`, { waitUntil: 'load', timeout: 120000 });
    await statusUntil(page, 'the game going on without its servers', (s) => s.scene === 'Game' || s.scene === 'MainScene');
    // Long enough for every first-run request to have been asked again, shorter than a service's rest.
    await new Promise((r) => setTimeout(r, 15000));
    await page.close();
    const failed = lines.filter((l) => /Failed to load resource/.test(l));
    const game = lines.filter((l) => !/Failed to load resource/.test(l));
    report.serversDown = { failedLoads: failed.length, gameLines: game };
    if (failed.length > 2) failures.push(`life: with the servers down the browser logged ${failed.length} failed loads (one per service is two)`);
    if (game.length > 2 || new Set(game).size !== game.length) {
      failures.push(`life: with the servers down the game logged ${game.length} lines (one per service):\n    ${game.slice(0, 20).join('\n    ')}`);
    }
  } finally {
    await session.close();
    await site.close();
  }
}

// rollway-server at the page's default addresses; the failures found.
async function runLife(root, out, serverBinary) {
  const { startServers } = require('./game');
  const failures = [];
  const report = {};
  const servers = await startServers(path.resolve(serverBinary));
  const site = await serve(root, { proxies: { '/game/': servers.game, '/account/': servers.web } });
  const session = await launch({ width: kPhone.width, height: kPhone.height });
  try {
    const pageUrl = `${site.url}/index.html?seed=7&autopilot=1`;
    await phoneVisit(session, pageUrl, out, failures, report);
    await twoTabs(session, pageUrl, failures, report);
  } catch (err) {
    failures.push(`life: ${err.message}`);
  } finally {
    await session.close();
    await site.close();
    await servers.stop();
  }
  try {
    await serversDown(root, failures, report);
  } catch (err) {
    failures.push(`life: servers down: ${err.message}`);
  }
  failures.push(...session.problems.filter((p) => !/console error/.test(p)));
  fs.writeFileSync(path.join(out, 'webtest-life.json'), JSON.stringify(report, null, 2));
  console.log(`webtest life: ${JSON.stringify(report)}`);
  return failures;
}

module.exports = { runLife };
