#pragma once
// The project's reference game server, on 127.0.0.1. Every request is a GET whose query holds its
// fields and a signature field (named by `sign`): the lower-case MD5 of the secret prefix followed by
// every other field's key and value, sorted by key, with nothing between them. A request without a
// valid signature is refused (403, {"result":2}) before anything is read or stored. The prefix is
// a secret: it is never logged.
//
//   /putData?floatValue&gameid&intValue&strKey&strValue&uid    → {"result":0}
//   /getData?gameid&strKey&uid                                 → {"result":0,"uid",...,"floatValue"}
//                                                                 or {"result":1} for an unknown key
//   /vote?country&tickets&uid                       → {"result":0,"countryId","rank","tickets",...}
//   /rankInfo?reqtype&uid (1 all, 2 the first ten)  → {"result":0,"countryTickets":"[...]"}
//   /countryInfo?countryId&uid                      → like vote
//
// Other non-zero results: 3 (HTTP 400) a field is missing, not a number, not a finite float, not
// UTF-8 or too long, a key that is not a profile key, a vote for a country the table lacks or larger
// than one player can earn; 4 no user id; 5 (HTTP 503) the store could not be used; 6 (HTTP 429) the
// user or the client address sent more requests than the rate limits let through, or the address
// brought more new users than it may.
//
// Refusals are counted and logged at most once a second per reason, with their count. With a store
// that shares limits (PostgreSQL) the rate buckets and the recent votes live in the database, so
// several server processes hold a client to one rate.
//
// The signing prefix ships in every copy of the game, so anyone can sign any request: the
// signature tells a request of the game's protocol from noise, no more (docs/servers.md).

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "server/Limits.h"

namespace rollway::server {

class ServerStore;

class GameServer {
public:
    struct Options {
        std::string signForward;
        std::string sign = "sign";
        // 0: a free port the system picks.
        int port = 0;
        Limits limits;
        // Whole seconds, for the rate limit; the wall clock when empty.
        std::function<int64_t()> clock;
        // Milliseconds, for the refusal log; a steady clock when empty.
        std::function<int64_t()> milliseconds;
        // The keys putData takes: the game's profile keys and its first-run marker, and whatever a
        // studio adds (server.extraKeys).
        std::set<std::string> keys = ProfileKeys();
        // A /vote whose signed request is exactly one counted within this long is answered as
        // counted and adds nothing (0: off).
        int replayWindowSeconds = 600;
    };

    // The 26 keys of the game's profile, the first-run marker "isNewInstall" and "GoogleMail" (the
    // account address the game sends when the phone reports it).
    static std::set<std::string> ProfileKeys();

    GameServer(ServerStore& store, Options options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1 and answers on a thread of its own. False, with an error line, when the port
    // cannot be had.
    bool Start();
    void Stop();
    int port() const;
    // "http://127.0.0.1:<port>"
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rollway::server
