#include "backends/web/PersistentFolder.h"

#include <emscripten.h>

#include <string>

#include "engine/Log.h"

namespace engine::web {
namespace {

enum class Owner { Held, Waiting, NotHeld };

struct State {
    Owner owner = Owner::Held;
    bool copyWaits = false; // asked for while the ownership is not known yet
    bool copying = false;
    bool copyAgain = false;
    bool failedBefore = false;
};

State& Persist() {
    static State state;
    return state;
}

} // namespace
} // namespace engine::web

// One copy, answered through the export below with 0 or the error's number.
// clang-format off
EM_JS(void, rollway_idb_copy, (), {
    FS.syncfs(false, function(err) { _rollway_idb_copied(err ? (err.errno || 1) : 0); });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void rollway_idb_copied(int code) {
    auto& state = engine::web::Persist();
    state.copying = false;
    if (code != 0 && !state.failedBefore) {
        // Once per visit: a quota that is full stays full, and every coin would repeat the line.
        state.failedBefore = true;
        engine::Log::Error("Storage: cannot copy the saved game to IndexedDB (error " + std::to_string(code) +
                           "); the changes of this visit may be lost when the tab closes");
    }
    if (state.copyAgain) {
        state.copyAgain = false;
        engine::web::SavePersistentFolder();
    }
}

namespace engine::web {

void SavePersistentFolder() {
    auto& state = Persist();
    if (state.owner != Owner::Held) {
        state.copyWaits = state.owner == Owner::Waiting;
        return;
    }
    if (state.copying) {
        state.copyAgain = true;
        return;
    }
    state.copying = true;
    rollway_idb_copy();
}

void WaitForStoreOwnership() {
    Persist().owner = Owner::Waiting;
}

void SetStoreOwnership(bool held) {
    auto& state = Persist();
    state.owner = held ? Owner::Held : Owner::NotHeld;
    if (!held) {
        Log::Info("Storage: the game is open in another tab; this tab saves nothing");
    }
    if (held && state.copyWaits) {
        state.copyWaits = false;
        SavePersistentFolder();
    }
}

bool PersistentFolderSaved() {
    const auto& state = Persist();
    return state.owner == Owner::Held && !state.copying && !state.copyAgain;
}

} // namespace engine::web
