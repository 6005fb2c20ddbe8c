'use strict';
// Headless Chromium from the system (Debian's chromium) with WebGL 2 on the software renderer, and
// every console error, page error and failed load of its pages collected.
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kFlags = [
  '--no-sandbox', // the test runs as root in CI
  '--use-angle=swiftshader', // WebGL 2 without a GPU: ANGLE on SwiftShader
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
  '--autoplay-policy=no-user-gesture-required',
  '--no-first-run',
  '--no-default-browser-check',
  '--disable-extensions',
];

function findChromium() {
  for (const candidate of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// A browser with a profile of its own, so IndexedDB starts empty; or, given profileDir, the profile
// an earlier browser left there (kept when this one closes).
async function launch({ width = 540, height = 960, profileDir } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium found (set CHROMIUM)');
  const userDataDir = profileDir || fs.mkdtempSync(path.join(os.tmpdir(), 'rollway-webtest-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    userDataDir,
    args: [...kFlags, `--window-size=${width},${height}`],
    defaultViewport: { width, height, deviceScaleFactor: 1 },
    protocolTimeout: 120000,
  });
  const problems = [];
  // The game's own error-level log lines ("[E] ..."), whatever console call the page gives them.
  const logErrors = [];
  const watch = (page, label) => {
    page.on('console', (msg) => {
      if (msg.text().startsWith('[E] ')) {
        logErrors.push(`${label} log error: ${msg.text()}`);
        return;
      }
      if (msg.type() === 'error') {
        const where = msg.location()?.url;
        problems.push(`${label} console error: ${msg.text()}${where ? ` (${where})` : ''}`);
      }
    });
    page.on('pageerror', (err) => problems.push(`${label} page error: ${err.message}`));
    page.on('requestfailed', (req) =>
      problems.push(`${label} failed load: ${req.url()} (${req.failure()?.errorText})`),
    );
  };
  return {
    browser,
    problems,
    logErrors,
    async newPage(label) {
      const page = await browser.newPage();
      watch(page, label);
      return page;
    },
    userDataDir,
    async close({ keepProfile = false } = {}) {
      await browser.close();
      if (!keepProfile && !profileDir) fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Polls fn in the page until it returns a truthy value; throws with what was last seen on time-out.
async function waitFor(page, what, fn, { timeoutMs = 60000, everyMs = 50, arg } = {}) {
  const start = Date.now();
  let last;
  for (;;) {
    last = await page.evaluate(fn, arg);
    if (last && last.ok) return last;
    if (Date.now() - start > timeoutMs) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}; last seen: ${JSON.stringify(last)}`);
    }
    await new Promise((r) => setTimeout(r, everyMs));
  }
}

module.exports = { launch, waitFor, findChromium };
