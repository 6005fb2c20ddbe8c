#pragma once
// Browser storage that outlives the tab: IndexedDB mounted as a folder of the page's in-memory file
// system (Emscripten's IDBFS). Only the browser build has it.
//
// The page's files live in memory; IndexedDB holds a copy of the mounted folder, file by file, and a
// copy is one IndexedDB transaction, so a reload finds the folder as one whole copy left it, never
// half of one. A store in the folder is one file written beside itself and renamed over
// (backends/flatfile): between two frames the folder holds each store whole, whatever moment a copy
// reads it.
//
// The page mounts the folder and fills it from IndexedDB before the program starts (in its preRun,
// holding the start with a run dependency until FS.syncfs(true) has finished), so nothing reads the
// store before it is restored. From then on every write of a store starts a copy back; a write while
// a copy runs makes one more copy follow it, so at most one copy runs and one waits. A copy takes a
// few milliseconds: a tab closed within them keeps the copy before.

namespace engine::web {

// Starts a copy of the mounted folders to IndexedDB, or queues one behind the copy that runs.
void SavePersistentFolder();

// Only one tab of the game may write the store (two would each copy their own game over the
// other's). Once WaitForStoreOwnership is called, copies wait until SetStoreOwnership says whether
// this tab holds the game: holding it, the copies asked for meanwhile run; not holding it, none ever
// runs (the tab's changes stay in its memory). Without the call every copy runs, as before.
void WaitForStoreOwnership();
void SetStoreOwnership(bool held);

// True when no copy runs or waits: everything written so far is in IndexedDB (or failed, logged).
bool PersistentFolderSaved();

} // namespace engine::web
