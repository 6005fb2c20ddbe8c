/*
 * Routes the static calls to one of two stores: the installed one, or a fallback in memory made on
 * first use. State holds both, so installing, opening and closing change where the next call goes.
 * Values set in the fallback are not carried into a store installed later; they show again once
 * none is installed.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/Log.h"
#include "engine/store/Prefs.h"

#include <memory>

namespace engine {

namespace {

struct PlayerPrefsState {
    Prefs* installed = nullptr;
    std::unique_ptr<Prefs> owned;
    std::unique_ptr<Prefs> memory;
    bool warned = false;
};

PlayerPrefsState& State() {
    // The log's own state must be built first so it is still there when the owned store flushes at
    // exit and has something to report; removing no sink is the harmless way to build it.
    static const bool logReady = (Log::RemoveSink(nullptr), true);
    static PlayerPrefsState state;
    (void)logReady;
    return state;
}

Prefs& Store() {
    auto& state = State();
    if (state.installed != nullptr) {
        return *state.installed;
    }
    if (!state.warned) {
        state.warned = true;
        Log::Warning("PlayerPrefs: no store installed; values are kept in memory only");
    }
    if (!state.memory) {
        state.memory = std::make_unique<Prefs>();
    }
    return *state.memory;
}

} // namespace

void PlayerPrefs::Install(Prefs* prefs) {
    auto& state = State();
    // Installing the store already owned keeps it. Another pointer, null included, destroys the
    // owned store, whose destructor flushes and closes it.
    if (state.owned && state.owned.get() != prefs) {
        state.owned.reset();
    }
    state.installed = prefs;
    state.warned = false;
}

bool PlayerPrefs::Open(const std::string& filePath) {
    auto prefs = std::make_unique<Prefs>();
    const bool opened = prefs->Open(filePath);
    // Install comes before the move into owned: it still finds the previous owned store there and
    // closes it. Moving the unique_ptr leaves the Prefs at the same address, so installed stays
    // valid.
    Install(prefs.get());
    State().owned = std::move(prefs);
    return opened;
}

void PlayerPrefs::Close() {
    auto& state = State();
    // Cleared first so that installed does not point at a destroyed store. A store the app owns is
    // merely let go here, not closed.
    state.installed = nullptr;
    state.owned.reset();
    state.warned = false;
}

Prefs* PlayerPrefs::Installed() {
    return State().installed;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, std::string defaultValue) {
    return Store().GetString(key, std::move(defaultValue));
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, std::string value) {
    Store().SetString(key, std::move(value));
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
bool PlayerPrefs::Flush() {
    return Store().Flush();
}
PrefsFault PlayerPrefs::Fault() {
    // Reads the state directly, so asking for the fault neither logs the warning nor creates the
    // fallback store.
    const auto& state = State();
    return state.installed != nullptr ? state.installed->Fault() : PrefsFault::None;
}

} // namespace engine
