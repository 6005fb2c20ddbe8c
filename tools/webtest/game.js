'use strict';
// The game's page in headless Chromium, with the reference servers behind the page's own origin:
//   visit 1 (a new player): the loading screen, then the level-1 race, driven by the autopilot to
//           the finish; its coins change the gold;
//   visit 2 (the tab closed, the page opened again): the loading screen leads to the main screen
//           and the gold is what the race left.
// Pictures of the loading screen, the race and the main screen, and the measurements, go to OUT.
// The page is polled through Module.rollwayStatus() (docs/web.md); nothing waits on a fixed time.
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('./serve');
const { launch, waitFor } = require('./browser');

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

// The download a player's browser makes: every file of the page, compressed as a server would.
function downloadSize(root) {
  let raw = 0;
  let gzip = 0;
  const files = [];
  for (const name of fs.readdirSync(root)) {
    if (!/\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = fs.readFileSync(path.join(root, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    files.push({ name, bytes: bytes.length, gzip: packed });
  }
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
  } catch (err) {
    failures.push(err.message);
  } finally {
    await session.close();
    await site.close();
    await servers.stop();
  }
  failures.push(...session.problems);
  failures.push(...session.logErrors.filter((line) => !isTuningLine(line)));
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
