'use strict';
// The game's page in headless Chromium, with the reference servers behind the page's own origin:
//   first the packages' visits (packages.js: first frame and first race over phone links, the
//           service worker's second visit and an offline reload), in a browser of their own;
//   visit 1 (a new player): the loading screen, then the level-1 race, driven by the autopilot to
//           the finish, after which the page asks to keep its store; its coins change the gold;
//   visit 2 (the tab closed, the page opened again): the loading screen leads to the main screen
//           and the gold is what the race left;
//   visit 3 (a player's hands, journey.js): Back closes the country choice and the shop; a
//           rewarded advert with Escape pressed during its countdown; one tap on Start starts a
//           race that runs; a hidden tab and Escape each pause it (the race stands still, Resume
//           counts down and it goes on); one tap on the success box's Back leads home.
// Pictures of the loading screen, the race and the main screen, and the measurements, go to OUT.
// The page is polled through Module.rollwayStatus() (docs/web.md); nothing waits on a fixed time.
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./serve');
const { launch, waitFor } = require('./browser');
const { Journey } = require('./journey');

const kSeed = 7;

// The game logs its configuration and tuning lines, all in Chinese, and its progress markers (one
// character repeated, "66666666666666") at error level by design; any other error line is a fault.
function isTuningLine(line) {
  const text = line.replace(/^.*?\[E\] /, '');
  return /^[\u3000-\u9fff\uff00-\uffef]/.test(text) || /^(.)\1{5,}$/.test(text);
}

// rollway-server on free ports; resolves once both servers listen.
function startServers(binary) {
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--set', 'server.gamePort=0', '--set', 'server.webPort=0'], {
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    const ports = {};
    let text = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`rollway-server did not start: ${text}`));
    }, 20000);
    child.on('error', reject);
    child.stderr.on('data', (chunk) => {
      text += chunk;
      for (const m of text.matchAll(/(game server|web account server) listening on (http:\/\/127\.0\.0\.1:\d+)/g)) {
        ports[m[1]] = m[2];
      }
      if (ports['game server'] && ports['web account server']) {
        clearTimeout(timer);
        child.stderr.removeAllListeners('data');
        child.stderr.resume();
        resolve({
          game: ports['game server'],
          web: ports['web account server'],
          stop: () => new Promise((done) => {
            child.on('exit', () => done());
            child.kill('SIGTERM');
          }),
        });
      }
    });
  });
}

const status = () => {
  if (!window.Module || typeof Module.rollwayStatus !== 'function') return null;
  const s = JSON.parse(Module.rollwayStatus());
  return s;
};

async function poll(page, what, condition, timeoutMs) {
  const result = await waitFor(
    page,
    what,
    (source) => {
      const s = (0, eval)(`(${source.status})`)();
      if (!s) return null;
      return (0, eval)(`(${source.condition})`)(s) ? { ok: true, s } : s;
    },
    { timeoutMs, arg: { status: status.toString(), condition: condition.toString() } },
  );
  return result.s;
}

// The download a player's browser makes: every file of the site, as the server sends it (the
// precompressed .gz copy where there is one; Chromium takes brotli only over HTTPS).
function downloadSize(root) {
  let raw = 0;
  let gzip = 0;
  const files = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (!/\.(br|gz)$/.test(entry.name) && entry.name !== 'build.json') {
        const bytes = fs.statSync(file).size;
        const packed = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : bytes;
        raw += bytes;
        gzip += packed;
        files.push({ name: path.relative(root, file), bytes, gzip: packed });
      }
    }
  };
  walk(root);
  return { raw, gzip, files };
}

// The desktop game on the same race, for frames per second next to the browser's: under Xvfb, at the
// page's size, for as long as the browser's race took.
function desktopFps(binary, seconds) {
  const data = fs.mkdtempSync(path.join(require('os').tmpdir(), 'rollway-webtest-desktop-'));
  try {
    const run = require('child_process').spawnSync(
      'xvfb-run',
      ['-a', '-s', '-screen 0 540x960x24', binary, '--data', data, '--seed', String(kSeed),
        '--set', 'window.width=540', '--set', 'window.height=960',
        '--scene', 'Game', '--autopilot', '--fps-report', '--after', String(Math.ceil(seconds))],
      { encoding: 'utf8', timeout: Math.ceil(seconds + 120) * 1000 },
    );
    const line = (run.stdout || '').split('\n').find((l) => l.startsWith('{"quality"'));
    return line ? JSON.parse(line) : { error: `no report (exit ${run.status}): ${(run.stderr || '').slice(-300)}` };
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

// Waits until the game time has moved on by at least `seconds` (the race runs).
async function gameTimePasses(j, what, seconds, timeoutMs = 60000) {
  const start = (await j.ui()).gameTime;
  return j.until(what, new Function('u', `return u.gameTime >= ${start + seconds};`), timeoutMs);
}

// The game time stands still over a second of page time.
async function gameTimeStands(j) {
  const before = (await j.ui()).gameTime;
  await new Promise((r) => setTimeout(r, 1000));
  const after = (await j.ui()).gameTime;
  return after === before ? null : `the game time ran on from ${before} to ${after}`;
}

// Visit 3: the player's hands on the main screen, the pause and the result box.
async function playVisit3(session, pageUrl, out, failures) {
  const page = await session.newPage('visit 3');
  await page.setViewport({ width: 540, height: 960, hasTouch: true });
  const steps = [];
  const j = new Journey(page, (line) => steps.push(line));
  const recent = [];
  page.on('console', (m) => {
    recent.push(m.text().slice(0, 160));
    if (recent.length > 40) recent.shift();
  });
  try {
    await page.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    await poll(page, 'the main screen', (s) => s.scene === 'MainScene', 120000);
    // A player who has not chosen a country finds the choice open: Back closes it.
    await j.until('the main screen or the country choice', (u) =>
      u.texts.some((t) => (t.text === 'Start' && t.pressable) || t.text === 'Choose your country'), 30000);
    if (await j.shows('Choose your country')) {
      await j.key('Escape');
      await j.waitGone('Choose your country', 5000);
    }
    // Back closes the shop.
    await j.tap('Shop');
    await j.waitFor('Roads', 5000);
    await j.key('Escape');
    await j.waitGone('Roads', 5000);
    // A rewarded advert from the shop with Escape pressed during its countdown, closed; Escape once
    // more closes the shop; one tap on Start then starts a race that runs.
    await j.tap('Shop');
    await j.waitFor('Roads', 5000);
    await j.tap('0/3');
    await j.waitFor('Rewarded advert', 5000);
    await j.key('Escape');
    await j.tap('@BtnClose', 15000);
    await j.waitFor('1/3', 10000);
    await j.key('Escape');
    await j.waitGone('Roads', 5000);
    await j.tap('Start');
    await poll(page, 'the race after one tap on Start', (s) => s.scene === 'Game', 10000);
    await j.waitFor('Swipe to steer', 30000);
    await j.waitGone('Swipe to steer', 30000);
    await j.waitFor('LEVEL 2', 30000);
    await gameTimePasses(j, 'the race running', 2);

    // The tab hidden: the race pauses and stands still; shown again, it waits for Resume.
    await j.setHidden(true);
    await j.until('the pause screen over the hidden tab', (u) => u.pauses.includes('background') && u.texts.some((t) => t.text === 'Paused'), 5000);
    const hiddenRan = await gameTimeStands(j);
    if (hiddenRan) failures.push(`visit 3: with the tab hidden ${hiddenRan}`);
    await j.setHidden(false);
    await j.until('the tab back', (u) => !u.pauses.includes('background'), 5000);
    const shownRan = await gameTimeStands(j);
    if (shownRan) failures.push(`visit 3: back from the hidden tab, before Resume, ${shownRan}`);
    await j.tap('Resume');
    await j.waitGone('Paused', 5000);
    await j.until('the countdown over', (u) => u.pauses.length === 0, 10000);
    await gameTimePasses(j, 'the race going on after Resume', 1);

    // Escape pauses it as well.
    await j.key('Escape');
    await j.waitFor('Paused', 5000);
    await j.tap('Resume');
    await j.until('the countdown over', (u) => u.pauses.length === 0, 10000);

    // The finish: one tap on Back leads home.
    await poll(page, 'the finish of the race', (s) => s.raceFinished, 400000);
    await j.tap('Back', 30000);
    await poll(page, 'the main screen after one tap on Back', (s) => s.scene === 'MainScene', 10000);
  } catch (err) {
    const u = await j.ui().catch(() => null);
    await page.screenshot({ path: path.join(out, 'web-journey-failed.png') }).catch(() => {});
    failures.push(`visit 3: ${err.message} (steps: ${steps.join('; ')}; on screen: ${u ? u.texts.map((t) => t.text + (t.pressable ? '*' : '')).join(', ') : '?'}; ` +
      `pauses: ${u ? u.pauses.join(',') : '?'}; last log lines:\n    ${recent.join('\n    ')})`);
  } finally {
    await page.close();
  }
  return { steps };
}

async function runGame(root, out, { serverBinary = 'build/debug/server/rollway-server' } = {}) {
  fs.mkdirSync(out, { recursive: true });
  const failures = [];
  const servers = await startServers(path.resolve(serverBinary));
  const site = await serve(root, { proxies: { '/game/': servers.game, '/account/': servers.web } });
  const session = await launch({ width: 540, height: 960 });
  const report = { seed: kSeed, download: downloadSize(root) };
  try {
    // The page's query is its command line: key=value is --key value, autopilot=1 the flag.
    const query = new URLSearchParams([
      ['seed', String(kSeed)],
      ['autopilot', '1'],
      ['set', `gameServer.ipPort=${site.url}/game`],
      ['set', `webAccount.url=${site.url}/account`],
      ['set', `webAccount.testUrl=${site.url}/account`],
    ]);
    const pageUrl = `${site.url}/index.html?${query}`;
    report.packages = await require('./packages').runPackages(root, servers, failures);

    // Visit 1: a new player.
    const first = await session.newPage('visit 1');
    await first.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    const loading = await poll(first, 'the loading screen', (s) => s.scenes.includes('Loading') && s.frame >= 1, 120000);
    report.firstFrameMs = loading.firstFrameMs;
    if (loading.scene === 'Loading') await first.screenshot({ path: path.join(out, 'web-loading.png') });
    const race = await poll(first, 'the level-1 race', (s) => s.scene === 'Game', 120000);
    if (race.level !== 1) failures.push(`the first race is on level ${race.level}, not 1`);
    const shotAt = race.timeMs + 3000;
    await poll(first, 'three seconds of the race', new Function('s', `return s.timeMs >= ${shotAt} || s.raceFinished;`), 120000);
    await first.screenshot({ path: path.join(out, 'web-race.png') });
    // The music is not in the package: a track comes from beside the page as it first plays (an error
    // decoding it would be a log error line).
    const music = () => [...new Set(site.requests.filter((p) => /^\/Audio\/Music\/Track\d\.ogg$/.test(p)))];
    if (music().length === 0) failures.push('the race fetched no music');
    const finish = await poll(first, 'the finish of the race', (s) => s.raceFinished, 400000);
    // The page asks the browser to keep its store once the first race is over.
    await waitFor(first, 'the request to keep the store', () => ({ ok: Module.persistAsked === true }), { timeoutMs: 10000 });
    const seconds = (finish.timeMs - race.timeMs) / 1000;
    report.race = { seconds, frames: finish.frame - race.frame, fps: (finish.frame - race.frame) / seconds, quality: finish.quality };
    // Level 1 has no coins: the gold changes as a coin changes it, through the profile.
    report.goldBefore = finish.gold;
    const changed = await first.evaluate(() => Module.rollwayChangeGold(25));
    const afterChange = await poll(first, 'the gold change', new Function('s', `return s.gold === ${finish.gold + 25};`), 10000);
    if (!changed) failures.push('the gold change was refused');
    report.goldAfter = afterChange.gold;
    await poll(first, 'the store copied to IndexedDB', (s) => s.saved, 30000);
    await first.close();

    // Visit 2: the same player after closing the tab.
    const second = await session.newPage('visit 2');
    await second.goto(pageUrl, { waitUntil: 'load', timeout: 120000 });
    const main = await poll(second, 'the main screen', (s) => s.scene === 'MainScene', 120000);
    const settledAt = main.frame + 30;
    await poll(second, 'the main screen drawn', new Function('s', `return s.frame >= ${settledAt};`), 60000);
    await second.screenshot({ path: path.join(out, 'web-main.png') });
    report.musicFetched = music();
    if (!report.musicFetched.includes('/Audio/Music/Track2.ogg')) failures.push("the main screen did not fetch its music, Track2");
    const back = await second.evaluate(status);
    if (back.gold !== report.goldAfter) failures.push(`after the reload the gold is ${back.gold}, not ${report.goldAfter}`);
    if (back.level !== 2) failures.push(`after the reload the level is ${back.level}, not 2`);
    await second.close();

    report.journey = await playVisit3(session, pageUrl, out, failures);
  } catch (err) {
    failures.push(err.message);
  } finally {
    await session.close();
    await site.close();
    await servers.stop();
  }
  failures.push(...session.problems);
  failures.push(...session.logErrors.filter((line) => !isTuningLine(line)));
  failures.push(...(await require('./life').runLife(root, out, serverBinary)));
  if (process.env.WEBTEST_DESKTOP && report.race) {
    report.desktop = desktopFps(process.env.WEBTEST_DESKTOP, report.race.seconds);
    console.log(`webtest game: the desktop build on the same race: ${JSON.stringify(report.desktop)}`);
  }
  fs.writeFileSync(path.join(out, 'webtest-report.json'), JSON.stringify(report, null, 2));
  const d = report.download;
  console.log(
    `webtest game: download ${(d.gzip / 1048576).toFixed(2)} MB compressed (${(d.raw / 1048576).toFixed(2)} MB), ` +
      `first frame ${Math.round(report.firstFrameMs)} ms, race ${report.race ? report.race.fps.toFixed(1) : '?'} fps at quality ${report.race?.quality} over ` +
      `${report.race ? report.race.seconds.toFixed(1) : '?'} s, gold ${report.goldBefore} -> ${report.goldAfter}`,
  );
  return failures;
}

module.exports = { runGame, startServers, downloadSize };
