'use strict';
// The page as a phone player meets it: how soon it draws and reaches the first race, on 127.0.0.1 and
// over emulated phone links (Chrome DevTools network emulation), how many bytes come before its
// first frame, the service worker's second visit with the page's server gone, a reload with the
// browser offline, and a new build on the server installing for the visit after next. Every visit but the second and third is a new player in a new browser context
// (nothing cached, no service worker).
//
//   node packages.js SITE [MAIN_DIR]   the figures for a person (with main's build beside, when its
//                                      build/web is given): needs build/debug/server/rollway-server
//
// The times are printed and recorded, not asserted (the machine's load decides them); what is
// asserted is behaviour: each visit reaches the race, the bytes before the first frame stay under the
// first package's budget, the second visit downloads nothing from the page's server.
const path = require('path');
const { serve } = require('./serve');
const { launch, waitFor } = require('./browser');

// The first package's budget: what a phone downloads before the game draws.
const kFirstBytesBudget = 3 * 1000 * 1000;
// Chrome DevTools' phone links (throughput in bytes a second, latency in ms).
const kLinks = {
  loopback: null,
  '4G': { latency: 85, downloadThroughput: (9 * 1000 * 1000) / 8, uploadThroughput: (1.5 * 1000 * 1000) / 8 },
  'Fast 3G': { latency: 150, downloadThroughput: (1.6 * 1000 * 1000) / 8, uploadThroughput: (750 * 1000) / 8 },
};

// The cold visits: a link, and the browser's language where it is not English (its faces come first).
const kVisits = [
  { name: 'loopback', link: 'loopback' },
  { name: '4G', link: '4G' },
  { name: 'Fast 3G', link: 'Fast 3G' },
  { name: '4G, a Chinese browser', link: '4G', language: 'zh-CN' },
];

function pageUrl(site) {
  const query = new URLSearchParams([
    ['seed', '7'],
    ['autopilot', '1'],
    ['set', `gameServer.ipPort=${site.url}/game`],
    ['set', `webAccount.url=${site.url}/account`],
    ['set', `webAccount.testUrl=${site.url}/account`],
  ]);
  return `${site.url}/index.html?${query}`;
}

// The page's own view of the visit: the first frame, the race's first frame and the bytes that came
// before the first frame (the navigation's and every resource's transfer size).
function visitState() {
  if (!window.Module || typeof Module.rollwayStatus !== 'function') return null;
  const s = JSON.parse(Module.rollwayStatus());
  if (s.scene === 'Game' && window.__raceMs === undefined) window.__raceMs = s.timeMs;
  if (window.__raceMs === undefined) return s;
  const first = s.firstFrameMs;
  let bytes = 0;
  for (const e of performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))) {
    if (e.responseEnd <= first) bytes += e.transferSize;
  }
  return { ok: true, firstFrameMs: first, raceMs: window.__raceMs, bytesBeforeFirstFrame: bytes, level: s.level };
}

// One visit in `context`: opens the page (over `link`), waits for the race; resolves to its figures.
// The game's log lines at error level that are not faults: its tuning lines and progress markers
// (game.js), and, with the network gone, the requests to its servers that fail.
function expectedError(text, offline) {
  const line = text.replace(/^\[E\] /, '');
  if (/^[\u3000-\u9fff\uff00-\uffef]/.test(line) || /^(.)\1{5,}$/.test(line)) return true;
  return offline && /request failed \(network error\)|: no answer$/.test(line);
}

async function visit(context, url, link, label, { problems, reload = false, page: given, offline = false, language } = {}) {
  const page = given || (await context.newPage());
  if (language) {
    await page.evaluateOnNewDocument((l) => {
      Object.defineProperty(navigator, 'language', { get: () => l });
    }, language);
  }
  page.removeAllListeners('pageerror');
  page.removeAllListeners('console');
  page.on('pageerror', (err) => problems.push(`${label}: page error: ${err.message}`));
  page.on('console', (msg) => {
    if (msg.text().startsWith('[E] ') && !expectedError(msg.text(), offline)) {
      problems.push(`${label}: log error: ${msg.text()}`);
    }
  });
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', { cacheDisabled: false });
  if (link) await client.send('Network.emulateNetworkConditions', { offline: false, ...link });
  if (reload) {
    await page.reload({ waitUntil: 'load', timeout: 120000 });
  } else {
    await page.goto(url, { waitUntil: 'load', timeout: 180000 });
  }
  const result = await waitFor(page, `${label}: the race`, visitState, { timeoutMs: 180000, everyMs: 25 });
  delete result.ok;
  return { page, result };
}

// Waits until the service worker of this build is active with its files kept.
async function serviceWorkerReady(page) {
  await waitFor(
    page,
    'the service worker with the build kept',
    async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active || reg.active.state !== 'activated') return { ok: false, state: reg?.active?.state };
      const names = await caches.keys();
      return { ok: names.some((n) => /^rollway-[0-9a-f]{10}$/.test(n)), names };
    },
    { timeoutMs: 180000, everyMs: 200 },
  );
}

// A new build on the server (another page and service worker): the visit after finds it and installs
// it beside the running build, and the visit after that runs it with the old build's cache gone.
async function updateOnTheNextVisit(context, root, site, url, problems, label) {
  const fs = require('fs');
  const worker = fs.readFileSync(path.join(root, 'sw.js'), 'utf8');
  const oldVersion = /"version": ?"([0-9a-f]+)"/.exec(worker)[1];
  site.override('/sw.js', worker.replace(oldVersion, 'feedfacefe'));
  site.override('/index.html', fs.readFileSync(path.join(root, 'index.html'), 'utf8')
    .replace('<title>Rollway</title>', '<title>Rollway</title><meta name="build" content="new">'));
  const result = {};
  try {
    const during = await visit(context, url, null, `${label} the visit that finds an update`, { problems });
    result.findingVisitRanNewBuild = await during.page.evaluate(() => !!document.querySelector('meta[name=build]'));
    await waitFor(during.page, 'the new build installed beside the old', async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      return { ok: !!(reg && reg.waiting && reg.waiting.state === 'installed') };
    }, { timeoutMs: 120000, everyMs: 200 });
    await during.page.close();
    const after = await visit(context, url, null, `${label} the visit after the update`, { problems });
    result.nextVisitRunsNewBuild = await after.page.evaluate(() => !!document.querySelector('meta[name=build]'));
    result.caches = await after.page.evaluate(async () => {
      for (let i = 0; i < 100 && (await caches.keys()).length > 1; ++i) await new Promise((r) => setTimeout(r, 100));
      return caches.keys();
    });
    await after.page.close();
    console.log(`webtest packages: ${label} update: ${JSON.stringify(result)}`);
  } catch (err) {
    problems.push(`${label} update: ${err.message}`);
  }
  return result;
}

// The visits of one build served from root; `full` adds the second visit and the offline reload (the
// site of this tree: main's build has no service worker).
async function measureBuild(root, servers, { full, visits = kVisits, label = 'site' }) {
  const problems = [];
  const site = await serve(root, { proxies: { '/game/': servers.game, '/account/': servers.web } });
  const session = await launch({ width: 540, height: 960 });
  const figures = {};
  try {
    const url = pageUrl(site);
    for (const { name, link, language } of visits) {
      const context = await session.browser.createBrowserContext();
      const { page, result } = await visit(context, url, kLinks[link], `${label} ${name}`, { problems, language });
      figures[name] = result;
      console.log(`webtest packages: ${label} ${name}: ${describe(result)}`);
      if (full && name === 'loopback') {
        // The second visit: the page's server is gone, the service worker has the build.
        await serviceWorkerReady(page);
        await page.close();
        site.setFilesReachable(false);
        const before = site.requests.length;
        const second = await visit(context, url, null, `${label} second visit`, { problems });
        figures.secondVisit = second.result;
        // Every file but the service worker's own look for a new build (which fails, harmlessly).
        figures.secondVisit.fileRequests = site.requests.slice(before).filter((p) => !/^\/(game|account)\/|^\/sw\.js$/.test(p));
        console.log(`webtest packages: ${label} second visit, the server's files unreachable: ${describe(second.result)}`);
        // A reload with the browser offline (the game's servers gone too).
        await second.page.setOfflineMode(true);
        const offline = await visit(context, url, null, `${label} offline reload`,
          { problems, reload: true, page: second.page, offline: true });
        figures.offlineReload = offline.result;
        console.log(`webtest packages: ${label} reload offline: ${describe(offline.result)}`);
        await second.page.setOfflineMode(false);
        await second.page.close();
        site.setFilesReachable(true);
        figures.update = await updateOnTheNextVisit(context, root, site, url, problems, label);
      }
      await context.close();
    }
  } catch (err) {
    problems.push(`${label}: ${err.message}`);
  } finally {
    await session.close();
    await site.close();
  }
  return { figures, problems };
}

function describe(r) {
  return `first frame ${Math.round(r.firstFrameMs)} ms, first race ${Math.round(r.raceMs)} ms, ` +
    `${(r.bytesBeforeFirstFrame / 1e6).toFixed(2)} MB before the first frame`;
}

// The browser test's visits of this tree's site (game.js calls it); failures are pushed.
async function runPackages(root, servers, failures) {
  const { figures, problems } = await measureBuild(root, servers, { full: true });
  failures.push(...problems);
  for (const [name, r] of Object.entries(figures)) {
    if (name !== 'secondVisit' && name !== 'offlineReload' && r.bytesBeforeFirstFrame > kFirstBytesBudget) {
      failures.push(`${name}: ${r.bytesBeforeFirstFrame} bytes before the first frame, over the ${kFirstBytesBudget} budget`);
    }
  }
  if (!figures.secondVisit) failures.push('the second visit (the service worker) did not reach the race');
  else if (figures.secondVisit.fileRequests.length) {
    failures.push(`the second visit asked the page's server for ${figures.secondVisit.fileRequests.join(', ')}`);
  }
  if (!figures.offlineReload) failures.push('the reload offline did not reach the race');
  const u = figures.update || {};
  if (u.findingVisitRanNewBuild !== false || u.nextVisitRunsNewBuild !== true ||
      JSON.stringify(u.caches) !== '["rollway-feedfacefe"]') {
    failures.push(`an update did not install for the next visit: ${JSON.stringify(u)}`);
  }
  return figures;
}

module.exports = { runPackages, measureBuild };

if (require.main === module) {
  (async () => {
    const { startServers } = require('./game');
    const [siteDir, mainDir] = process.argv.slice(2);
    if (!siteDir) {
      console.error('usage: node packages.js SITE [MAIN_DIR]');
      process.exit(2);
    }
    const servers = await startServers(path.resolve('build/debug/server/rollway-server'));
    try {
      const ours = await measureBuild(path.resolve(siteDir), servers, { full: true });
      const out = { site: ours.figures, problems: ours.problems };
      if (mainDir) {
        const main = await measureBuild(path.resolve(mainDir), servers, {
          full: false,
          label: 'main',
          visits: kVisits.filter((v) => !v.language),
        });
        out.main = main.figures;
        out.problems.push(...main.problems);
      }
      console.log(JSON.stringify(out, null, 2));
    } finally {
      await servers.stop();
    }
  })().catch((err) => {
    console.error(err.stack || err);
    process.exit(1);
  });
}
