'use strict';
// The browser test: node run.js selfcheck DIR   (the backends' check page built by selfcheck/build.sh)
//                   node run.js game DIR [OUT]  (the game's site built into DIR; pictures into OUT)
// WEBTEST_DESKTOP=build/release/src/rollway adds the desktop game's frames per second on the same
// race (under Xvfb) to the game's report; WEBTEST_VERBOSE=1 lists every check that passed.
const path = require('path');

async function main() {
  const [what, dir, out] = process.argv.slice(2);
  if (!['selfcheck', 'game'].includes(what) || !dir) {
    console.error('usage: node run.js selfcheck|game DIR [OUT]');
    process.exit(2);
  }
  const root = path.resolve(dir);
  const failures =
    what === 'selfcheck'
      ? await require('./selfcheck').runSelfCheck(root)
      : await require('./game').runGame(root, path.resolve(out || dir));
  if (failures.length) {
    console.error(`webtest ${what}: ${failures.length} failure(s)`);
    for (const f of failures) console.error(`  ${f}`);
    process.exit(1);
  }
  console.log(`webtest ${what}: passed`);
}

main().catch((err) => {
  console.error(`webtest: ${err.stack || err}`);
  process.exit(1);
});
