#pragma once
// What the browser page shows its test (docs/web.md): Module.rollwayStatus() returns one line of
// JSON with the active scene, every scene entered so far, the frames drawn, the page time of the
// last and of the first frame, whether the race reached its finish, the profile's gold and level,
// and whether the store is in IndexedDB. Module.rollwayChangeGold(amount) changes the gold as a coin
// does (stored, flushed, sent to the game server), for the test of the store across a reload.
// Browser build only.

namespace webstatus {

// Called by the page's main loop after every frame it drew; the first call also gives the page
// Module.rollwayStatus().
void OnFrame();

} // namespace webstatus
