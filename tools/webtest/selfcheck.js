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

function record(report, n, label, failures) {
  console.log(`webtest selfcheck: ${label}: ${report.checks.filter((c) => c.ok).length} of ${report.checks.length} checks passed`);
  if (report.visit !== n) failures.push(`${label}: the page counted visit ${report.visit}`);
  for (const check of report.checks) {
    const line = `${label}: ${check.ok ? 'ok  ' : 'FAIL'} ${check.name}${check.detail ? ` (${check.detail})` : ''}`;
    if (!check.ok) failures.push(line);
    else if (process.env.WEBTEST_VERBOSE) console.log(line);
  }
}

// Two visits in one browser, the tab closed between, then a third in a new browser on the same
// profile: what the page stored is on the disk, not only in the first browser's memory.
async function runSelfCheck(root) {
  const server = await serve(root);
  const failures = [];
  const closed = await closedPort();
  kExpectedFailures.push(`127.0.0.1:${closed}/`);
  const url = `${server.url}/index.html?closed=${closed}`;
  const sessions = [];
  try {
    const first = await launch();
    sessions.push(first);
    record(await visit(first, url, 'first visit'), 1, 'first visit', failures);
    record(await visit(first, url, 'second visit'), 2, 'second visit', failures);
    await first.close({ keepProfile: true });
    const again = await launch({ profileDir: first.userDataDir });
    sessions.push(again);
    record(await visit(again, url, 'visit after a browser restart'), 3, 'visit after a browser restart', failures);
  } catch (err) {
    failures.push(err.message);
  } finally {
    for (const session of sessions) await session.close().catch(() => {});
    require('fs').rmSync(sessions[0]?.userDataDir || '/nonexistent', { recursive: true, force: true });
    await server.close();
  }
  for (const session of sessions) {
    failures.push(...session.logErrors);
    for (const problem of session.problems) {
      if (!kExpectedFailures.some((s) => problem.includes(s))) failures.push(problem);
    }
  }
  return failures;
}

module.exports = { runSelfCheck };
