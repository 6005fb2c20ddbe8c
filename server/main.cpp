// rollway-server: the project's reference game server and web account server on 127.0.0.1, for
// tests, tools and playing off-line.
//   rollway-server [options]
// Settings (docs/servers.md): server.gamePort, server.webPort (0 picks free ports); the store:
// server.database (a PostgreSQL connection string) or else server.dataFile (an SQLite file; empty:
// in memory only; a name ending .json is imported once into the .sqlite file beside it) and
// server.importJson (a JSON data file imported once); the limits server.*; the shared
// gameServer.signForward (a secret, never logged) and gameServer.sign.
// Runs until SIGINT or SIGTERM.

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/AppStartup.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "server/GameServer.h"
#include "server/PostgresStore.h"
#include "server/ServerSettings.h"
#include "server/ServerStore.h"
#include "server/WebAccountServer.h"

namespace {

using rollway::server::Limits;
using rollway::server::ServerStore;

// The upper bound SettingsHold puts on server.threads: 1024 passes, 1025 stops the start with exit
// code 2.
constexpr int kMaxThreads = 1024;

// Splits at commas, trims the spaces around an item and drops empty items, so " 3, ,7 " gives "3"
// and "7". Only the space character is trimmed; a tab stays part of its item.
std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item.erase(0, item.find_first_not_of(' '));
        // An item of spaces alone is already empty here: find_last_not_of gives npos, npos + 1
        // wraps to 0, and erasing from 0 is valid on an empty string.
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) {
            items.push_back(item);
        }
    }
    return items;
}

// The countries votes may go to: server.countries, or the ids of the game's country table.
bool ReadCountries(const engine::Settings& settings, std::set<int>& countries) {
    // One bad id refuses the whole list instead of being skipped, so a mistyped country is
    // reported at the start and not silently missing.
    for (const auto& id : CommaList(settings.GetString("server.countries"))) {
        try {
            size_t used = 0;
            countries.insert(std::stoi(id, &used));
            // stoi stops at the first character it can't use: "12x" gives 12 with used at 2
            // against a size of 3. Throwing here sends it down the same path as text stoi itself
            // refuses and numbers too large for an int.
            if (used != id.size()) {
                throw std::invalid_argument(id);
            }
        } catch (const std::exception&) {
            engine::Log::Error("rollway-server: server.countries holds \"" + id + "\", not a country id");
            return false;
        }
    }
    // A single id in the setting is enough to leave the table unread; the two sources are not
    // merged.
    if (!countries.empty()) {
        return true;
    }
    const std::string table = settings.GetString("server.countryTable");
    const auto text = engine::Resources::Global().LoadText(table);
    // A table that can't be loaded or parsed leaves doc empty, which adds no id and so ends in the
    // error below.
    const auto doc = text ? engine::ParseJson(*text) : std::nullopt;
    if (doc && doc->is_array()) {
        for (const auto& row : *doc) {
            // A row without a text "ID" becomes an empty string and is passed over. One odd row
            // doesn't spoil the table, whereas one odd id in server.countries stops the start.
            const auto id = row.is_object() && row.contains("ID") && row["ID"].is_string()
                                ? row["ID"].get<std::string>()
                                : std::string();
            // At most nine digits get through, so the largest id is 999999999, which fits an int.
            // That keeps stoi from throwing here, where no try block surrounds it.
            if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos && id.size() < 10) {
                countries.insert(std::stoi(id));
            }
        }
    }
    if (countries.empty()) {
        engine::Log::Error("rollway-server: no country ids in the table " + table +
                           " (server.countryTable) and none in server.countries");
        return false;
    }
    return true;
}

// A setting that must lie within [low, high]: false, with a line naming it, otherwise.
bool InRange(const engine::Settings& settings, const char* key, int low, int high, const char* what) {
    const int value = settings.GetInt(key);
    if (value < low || value > high) {
        engine::Log::Error(std::string("rollway-server: ") + key + "=" + std::to_string(value) + " is not " +
                           what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
        return false;
    }
    return true;
}

// InRange stands before "&& ok" on purpose: it runs even after an earlier setting failed, so one
// start logs all the values out of range. With ok first, the first failure would hide the later
// ones.
bool SettingsHold(const engine::Settings& settings) {
    bool ok = InRange(settings, "server.gamePort", 0, 65535, "a port");
    ok = InRange(settings, "server.webPort", 0, 65535, "a port") && ok;
    ok = InRange(settings, "server.threads", 1, kMaxThreads, "a thread count") && ok;
    ok = InRange(settings, "server.databaseConnections", 1, 1000, "a connection count") && ok;
    ok = InRange(settings, "server.listenBacklog", 1, 65535, "a backlog") && ok;
    ok = InRange(settings, "server.headerTimeoutSeconds", 1, 3600, "a time-out") && ok;
    ok = InRange(settings, "server.readTimeoutSeconds", 1, 3600, "a time-out") && ok;
    ok = InRange(settings, "server.maxConnections", 1, 1'000'000, "a connection count") && ok;
    ok = InRange(settings, "server.maxConnectionsPerAddress", 1, 1'000'000, "a connection count") && ok;
    ok = InRange(settings, "server.maxBodyBytes", 1, 64 * 1024 * 1024, "a size") && ok;
    ok = InRange(settings, "server.maxHeaderBytes", 256, 1024 * 1024, "a size") && ok;
    ok = InRange(settings, "server.maxHeaderCount", 1, 10'000, "a count") && ok;
    // 2147483647 is the largest int, so in effect this turns away negative values alone.
    ok = InRange(settings, "server.maxVote", 0, 2147483647, "a vote") && ok;
    ok = InRange(settings, "server.rankRows", 1, 100'000, "a row count") && ok;
    ok = InRange(settings, "server.replayWindowSeconds", 0, 86400, "a window") && ok;
    for (const char* key : {"server.importJson", "server.dataFile"}) {
        const std::string file = settings.GetString(key);
        std::error_code error;
        // With the error_code argument a failing lookup comes back as a status instead of an
        // exception. Symbolic links are followed, so a link to a regular file passes.
        const auto status = std::filesystem::status(file, error);
        // server.dataFile matters here only with the ending .json, because OpenStore then treats
        // it as an import; server.importJson is checked whatever its ending.
        const bool json =
            std::string(key) == "server.importJson" || std::filesystem::path(file).extension() == ".json";
        // A missing file is skipped (it may have been imported and deleted); a device, a pipe or a
        // folder is refused rather than read for ever.
        if (json && !file.empty() && std::filesystem::exists(status) &&
            !std::filesystem::is_regular_file(status)) {
            engine::Log::Error(std::string("rollway-server: ") + key + "=" + file + " is not a regular file");
            ok = false;
        }
    }
    return ok;
}

// main calls this before SettingsHold, so the values may still be out of range and the result must
// not be used until that check has passed. The countries are not set here: ReadCountries adds them
// afterwards.
Limits LimitsFrom(const engine::Settings& settings) {
    Limits limits;
    limits.maxBodyBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxBodyBytes"), 1));
    // SettingsHold has no range for maxIdBytes and maxValueBytes, so their lower bounds are set
    // here. Without them -1 cast to size_t would become a huge number and lift the limit. The
    // value limit may be 0, which still lets empty values through.
    limits.maxIdBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxIdBytes"), 1));
    limits.maxValueBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxValueBytes"), 0));
    limits.threads = settings.GetInt("server.threads");
    limits.readTimeoutSeconds = std::max(settings.GetInt("server.readTimeoutSeconds"), 1);
    limits.requestsPerMinute = settings.GetInt("server.requestsPerMinute");
    limits.burst = settings.GetInt("server.requestBurst");
    limits.listenBacklog = settings.GetInt("server.listenBacklog");
    limits.headerTimeoutSeconds = settings.GetInt("server.headerTimeoutSeconds");
    limits.maxConnections = settings.GetInt("server.maxConnections");
    limits.maxConnectionsPerAddress = settings.GetInt("server.maxConnectionsPerAddress");
    limits.maxHeaderBytes = static_cast<size_t>(settings.GetInt("server.maxHeaderBytes"));
    limits.maxHeaderCount = settings.GetInt("server.maxHeaderCount");
    limits.addressRequestsPerMinute = settings.GetInt("server.addressRequestsPerMinute");
    limits.addressBurst = settings.GetInt("server.addressRequestBurst");
    limits.newIdsPerMinute = settings.GetInt("server.newIdsPerMinute");
    limits.newIdsBurst = settings.GetInt("server.newIdsBurst");
    limits.clientAddressHeader = settings.GetString("server.clientAddressHeader");
    limits.allowOrigins = rollway::server::OriginList(settings.GetString("server.allowOrigins"));
    limits.maxVote = settings.GetInt("server.maxVote");
    limits.rankRows = settings.GetInt("server.rankRows");
    return limits;
}

// What an import may bring is held to the limits requests are held to: the rest is left out, with
// one line per reason and its count.
void HoldToLimits(ServerStore::Snapshot& snapshot, const Limits& limits, const std::set<std::string>& keys,
                  const std::string& file) {
    std::map<std::string, int> skipped;
    // The body moves the iterator itself, because erase invalidates the erased element's iterator
    // and returns the next one. An increment in the loop head would skip the element after each
    // erased one.
    for (auto user = snapshot.profiles.begin(); user != snapshot.profiles.end();) {
        const std::string& uid = user->first;
        // The limit counts bytes, not letters: a three-letter id of two-byte UTF-8 characters has
        // size 6.
        if (uid.empty() || uid.size() > limits.maxIdBytes || !rollway::server::IsStorableText(uid)) {
            // Counts the user's values, not the user, to match the per-value counts below: a user
            // with three values adds 3.
            skipped["a user id that is empty, too long or not UTF-8"] +=
                static_cast<int>(user->second.size());
            user = snapshot.profiles.erase(user);
            continue;
        }
        std::erase_if(user->second, [&](const auto& entry) {
            // The first reason that applies wins, so a value that is too long under an unknown key
            // is counted once, under the key.
            const char* why = !keys.count(entry.first) ? "a key that is not a profile key"
                              : entry.second.strValue.size() > limits.maxValueBytes     ? "a value too long"
                              : !rollway::server::IsStorableText(entry.second.strValue) ? "a value not UTF-8"
                                                                                        : nullptr;
            if (why) {
                ++skipped[why];
            }
            return why != nullptr;
        });
        // A user whose values have all been left out goes too, so the user count ImportOnce logs
        // covers only users who still bring something.
        user = user->second.empty() ? snapshot.profiles.erase(user) : std::next(user);
    }
    for (auto* totals : {&snapshot.tickets, &snapshot.integrals}) {
        std::erase_if(*totals, [&](const auto& entry) {
            // Relies on main having run ReadCountries on these limits before OpenStore; the
            // country is tested before the sign, so an entry is counted under one reason.
            const char* why = !rollway::server::KnownCountry(limits, entry.first)
                                  ? "a country not in the table"
                              : entry.second < 0 ? "a negative total"
                                                 : nullptr;
            if (why) {
                ++skipped[why];
            }
            return why != nullptr;
        });
    }
    for (const auto& [why, count] : skipped) {
        engine::Log::Warning("rollway-server: " + file + ": left out " + std::to_string(count) +
                             " entries: " + why);
    }
}

// Imports a JSON data file of the older servers, once: the store remembers each file it took.
bool ImportOnce(ServerStore& store, const std::string& file, const Limits& limits,
                const std::set<std::string>& keys) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        // True tells OpenStore that the start may go on, not that anything was imported.
        return true;
    }
    auto snapshot = rollway::server::ReadJsonDataFile(file);
    if (!snapshot) {
        // A file that exists but can't be read stops the start, so the servers don't run on a
        // store that lacks its data.
        return false;
    }
    HoldToLimits(*snapshot, limits, keys, file);
    // The store knows a file by its absolute path, so "old.json" started from /srv is remembered
    // as "/srv/old.json". The same file moved elsewhere counts as a new source.
    const std::string source = std::filesystem::absolute(file, error).string();
    switch (store.Import(*snapshot, source)) {
    case ServerStore::Outcome::Done:
        engine::Log::Info("rollway-server: imported " + file + " (" +
                          std::to_string(snapshot->profiles.size()) +
                          " users); the file is no longer written");
        return true;
    case ServerStore::Outcome::Refused:
        return true; // taken at an earlier start
    case ServerStore::Outcome::Failed:
        break;
    }
    return false;
}

// Gives a store ready for use, with any import done, or null once the error is logged. A
// server.database setting takes precedence, and server.dataFile is then not used at all;
// server.importJson works with either kind of store.
std::unique_ptr<ServerStore> OpenStore(const engine::Settings& settings, const Limits& limits,
                                       const std::set<std::string>& keys) {
    std::string file = settings.GetString("server.dataFile");
    std::string importFile = settings.GetString("server.importJson");
    const std::string database = settings.GetString("server.database");
    std::unique_ptr<ServerStore> store;
    if (!database.empty()) {
        store = rollway::server::OpenPostgresStore(database, settings.GetInt("server.databaseConnections"));
    } else {
        // With dataFile "data.json" and no importJson, "data.json" is imported and the store is
        // "data.sqlite" beside it. If importJson is set, that file is imported instead and
        // dataFile merely supplies the store's name.
        if (std::filesystem::path(file).extension() == ".json") {
            if (importFile.empty()) {
                importFile = file;
            }
            file = std::filesystem::path(file).replace_extension(".sqlite").string();
        }
        store = rollway::server::OpenSqliteStore(file);
    }
    // The null test comes first because ImportOnce takes the store by reference. A failed import
    // also gives up the opened store, which is closed as the pointer goes out of scope.
    if (!store || (!importFile.empty() && !ImportOnce(*store, importFile, limits, keys))) {
        engine::Log::Error("rollway-server: no store; stopping");
        return nullptr;
    }
    return store;
}

} // namespace

// Exit codes: 2 for wrong options or settings, 1 when the store or a server can't start, 0 after a
// stop by signal.
int main(int argc, char** argv) {
    RegisterServerSettings();
    // Blocked before any thread starts, so every thread leaves the signals to sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::StartupOptions options;
    options.openLogFile = false;
    options.openStore = false;
    const auto startup = engine::StartApp(argc, argv, options);
    if (!startup) {
        return 2;
    }
    if (!startup->rest.empty()) {
        std::fprintf(stderr, "usage: rollway-server [options]\n");
        return 2;
    }
    const engine::Settings& settings = engine::Settings::Global();
    Limits limits = LimitsFrom(settings);
    std::set<std::string> keys = rollway::server::GameServer::ProfileKeys();
    // Adds to the built-in profile keys. The same set filters the import and goes to the game
    // server, so both accept the same keys.
    for (const auto& key : CommaList(settings.GetString("server.extraKeys"))) {
        keys.insert(key);
    }
    // ReadCountries runs only once the ranges hold, and it completes limits. OpenStore and both
    // servers' options take limits after this point, so they must stay below it.
    if (!SettingsHold(settings) || !ReadCountries(settings, limits.countries)) {
        engine::Log::Error("rollway-server: settings out of range; stopping");
        engine::ShutdownApp();
        return 2;
    }
    // Each held connection is a descriptor: take all the system lets this process have.
    rlimit files{};
    // Raises the soft limit to the hard one, say from 1024 to 4096. A failure is no reason to
    // stop: the process goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Declared before both servers, which are handed a reference to it, so it is destroyed after
    // them.
    const auto store = OpenStore(settings, limits, keys);
    if (!store) {
        engine::ShutdownApp();
        return 1;
    }

    rollway::server::GameServer::Options gameOptions;
    gameOptions.signForward = settings.GetString("gameServer.signForward");
    gameOptions.sign = settings.GetString("gameServer.sign");
    gameOptions.port = settings.GetInt("server.gamePort");
    gameOptions.limits = limits;
    gameOptions.keys = keys;
    gameOptions.replayWindowSeconds = settings.GetInt("server.replayWindowSeconds");
    rollway::server::GameServer game(*store, gameOptions);

    rollway::server::WebAccountServer::Options webOptions;
    webOptions.port = settings.GetInt("server.webPort");
    webOptions.limits = limits;
    webOptions.votesPerMinute = settings.GetInt("server.votesPerMinute");
    webOptions.voteBurst = settings.GetInt("server.voteBurst");
    webOptions.voteClockWindowSeconds = settings.GetInt("server.voteClockWindowSeconds");
    webOptions.addressVotesPerMinute = settings.GetInt("server.addressVotesPerMinute");
    webOptions.addressVoteBurst = settings.GetInt("server.addressVoteBurst");
    webOptions.replayWindowSeconds = settings.GetInt("server.replayWindowSeconds");
    rollway::server::WebAccountServer web(*store, webOptions);

    // The web server is started only if the game server has started.
    if (!game.Start() || !web.Start()) {
        engine::ShutdownApp();
        return 1;
    }
    int signal = 0;
    // The main thread sleeps here while the servers work. A signal sent during the start stays
    // pending because it is blocked, and is taken at once here, so it too leads to the orderly
    // stop below.
    sigwait(&stopSignals, &signal);
    engine::Log::Info("rollway-server: stopping");
    // Both servers stop before ShutdownApp, while the store and the application's services are
    // still there for requests in progress.
    game.Stop();
    web.Stop();
    engine::ShutdownApp();
    return 0;
}
