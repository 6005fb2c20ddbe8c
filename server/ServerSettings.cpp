#include "server/ServerSettings.h"

#include <vector>

#include "engine/Settings.h"
#include "online/ProtocolSettings.h"

namespace {

std::vector<engine::SettingDefault> ServerSettingDefaults() {
    using T = engine::SettingType;
    return {
        // The reference servers (rollway-server, docs/servers.md): ports on 127.0.0.1 (0 picks free
        // ones); the SQLite file that keeps what they were sent (empty: in memory only; a .json file is
        // imported once into the .sqlite file beside it) or a PostgreSQL connection string; limits.
        {"server.gamePort", T::Int, "8610"},
        {"server.webPort", T::Int, "8620"},
        {"server.dataFile", T::String, ""},
        {"server.database", T::String, "", true},
        {"server.databaseConnections", T::Int, "8"},
        {"server.importJson", T::String, ""},
        {"server.maxBodyBytes", T::Int, "16384"},
        {"server.maxIdBytes", T::Int, "128"},
        {"server.maxValueBytes", T::Int, "4096"},
        {"server.threads", T::Int, "64"},
        {"server.readTimeoutSeconds", T::Int, "5"},
        {"server.requestsPerMinute", T::Int, "600"},
        {"server.requestBurst", T::Int, "120"},
        {"server.votesPerMinute", T::Int, "10"},
        {"server.voteBurst", T::Int, "10"},
        {"server.voteClockWindowSeconds", T::Int, "300"},
        {"server.listenBacklog", T::Int, "1024"},
        {"server.headerTimeoutSeconds", T::Int, "5"},
        {"server.maxConnections", T::Int, "4096"},
        {"server.maxConnectionsPerAddress", T::Int, "256"},
        {"server.maxHeaderBytes", T::Int, "16384"},
        {"server.maxHeaderCount", T::Int, "64"},
        {"server.addressRequestsPerMinute", T::Int, "1200"},
        {"server.addressRequestBurst", T::Int, "240"},
        {"server.addressVotesPerMinute", T::Int, "60"},
        {"server.addressVoteBurst", T::Int, "30"},
        {"server.newIdsPerMinute", T::Int, "10"},
        {"server.newIdsBurst", T::Int, "20"},
        {"server.clientAddressHeader", T::String, ""},
        // The origins whose pages may call the servers from another origin (a comma list; empty: none).
        {"server.allowOrigins", T::String, ""},
        // Votes: the countries (a comma list of ids; empty: the ids of the game's country table),
        // the largest one vote (a day of the lucky wheel's best prize), the rows of a ranking.
        {"server.countries", T::String, ""},
        {"server.countryTable", T::String, "Cfg/Language/English/国家"},
        {"server.maxVote", T::Int, "1600000"},
        {"server.rankRows", T::Int, "200"},
        // A vote sent again exactly within this long is answered as counted and not added again.
        {"server.replayWindowSeconds", T::Int, "600"},
        // Keys putData takes beyond the game's profile keys (a comma list).
        {"server.extraKeys", T::String, ""},
    };
}

} // namespace

void RegisterServerSettings() {
    engine::AddSettingDefaults(SigningSettingDefaults());
    engine::AddSettingDefaults(ServerSettingDefaults());
}
