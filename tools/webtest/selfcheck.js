'use strict';
// Opens the backend check page (selfcheck/) twice in one headless Chromium, closing the tab between:
// every check must pass on each visit, and the second visit must find what the first one stored.
const { serve } = require('./serve');
const { launch, waitFor } = require('./browser');

// The requests the page makes to fail on purpose; the browser reports each on the console.
const kExpectedFailures = ['/status/', '/big?', '/hang', '/echo?delay=100', 'file:///'];

// A port on 127.0.0.1 where nothing listens (taken, then let go).
function closedPort() {
  return new Promise((resolve) => {
    const probe = require('net').createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function visit(session, url, label) {
  const page = await session.newPage(label);
  await page.goto(url, { waitUntil: 'load' });
  const report = await waitFor(
    page,
    `the ${label} report`,
    () => {
      const text = window.Module && Module.selfCheckReport;
      if (!text) return null;
      const report = JSON.parse(text);
      return report.done ? { ok: true, report } : report;
    },
    { timeoutMs: 60000 },
  );
  await page.close();
  return report.report;
}

async function runSelfCheck(root) {
  const server = await serve(root);
  const session = await launch();
  const failures = [];
  const closed = await closedPort();
  kExpectedFailures.push(`127.0.0.1:${closed}/`);
  try {
    for (const [n, label] of [[1, 'first visit'], [2, 'second visit']]) {
      const report = await visit(session, `${server.url}/index.html?closed=${closed}`, label);
      console.log(`webtest selfcheck: ${label}: ${report.checks.filter((c) => c.ok).length} of ${report.checks.length} checks passed`);
      if (report.visit !== n) failures.push(`${label}: the page counted visit ${report.visit}`);
      for (const check of report.checks) {
        const line = `${label}: ${check.ok ? 'ok  ' : 'FAIL'} ${check.name}${check.detail ? ` (${check.detail})` : ''}`;
        if (!check.ok) failures.push(line);
        else if (process.env.WEBTEST_VERBOSE) console.log(line);
      }
    }
  } catch (err) {
    failures.push(err.message);
  } finally {
    await session.close();
    await server.close();
  }
  failures.push(...session.logErrors);
  for (const problem of session.problems) {
    if (!kExpectedFailures.some((s) => problem.includes(s))) failures.push(problem);
  }
  return failures;
}

module.exports = { runSelfCheck };
