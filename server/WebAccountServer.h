#pragma once
// The project's reference web account server, on 127.0.0.1. Every request is a form POST whose field
// "json" holds one JSON object with the caller's members and the client's own "deviceIdentifier",
// "deviceModel", "t" and "sign" (upper-case MD5 of t + ":" + deviceIdentifier); a request whose
// "sign" does not match is answered {"HasError":true,"ErrorCode":2}.
//
//   /init      → {"HasError":false,"ErrorCode":0,"Value":"{\"ServerTime\":<seconds>}"}
//   /getRank   → {"HasError":false,"ErrorCode":0,"Value":"","Ranks":[{"CountryType":312,"Integral":70},...]}
//                (highest first)
//   /rank      → adds "AddIntegral" (0 or more) to "Country"; {"HasError":false,"ErrorCode":0,"Value":""}
//
// Every refusal comes with an HTTP error status, so the game's client counts it as a failed request
// (and gives a refused vote's score back):
//   ErrorCode 1 (400): the request is not the expected JSON, misses a member or has one too long, or
//                      a vote is for a country the table lacks or larger than a player can earn;
//   ErrorCode 2 (403): the signature does not match;
//   ErrorCode 3 (403): a "/rank" whose "t" is further than voteClockWindowSeconds from the server's
//                      clock (the signature has no secret, so a forged vote has to guess the time);
//   ErrorCode 4 (429): the device or its client address sent more requests, or more votes, than
//                      their rates let through, or the address brought more new devices than it may;
//   ErrorCode 5 (503): the store could not be used.
// "/init" is not held to the clock: the client's "t" before it is the seconds since the app started.
// Each device's record (model, first and last seen, votes cast) is kept in the store. "/getRank" lists
// at most limits.rankRows countries of the table. Refusals are logged at most once a second per
// reason, with their count.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/Limits.h"

namespace rollway::server {

class ServerStore;

class WebAccountServer {
public:
    struct Options {
        // 0: a free port the system picks.
        int port = 0;
        // Whole UTC seconds; the wall clock when empty.
        std::function<int64_t()> clock;
        Limits limits;
        int voteClockWindowSeconds = 300;
        // Per device, on top of the request rate; 0 turns it off.
        int votesPerMinute = 10;
        int voteBurst = 10;
        // The same per client address (many devices behind one address share it).
        int addressVotesPerMinute = 60;
        int addressVoteBurst = 30;
        // Milliseconds, for the refusal log; a steady clock when empty.
        std::function<int64_t()> milliseconds;
        // A "/rank" without "voteId" whose request is exactly one counted within this long is
        // answered as counted and adds nothing (0: off).
        int replayWindowSeconds = 600;
    };

    WebAccountServer(ServerStore& store, Options options);
    ~WebAccountServer();
    WebAccountServer(const WebAccountServer&) = delete;
    WebAccountServer& operator=(const WebAccountServer&) = delete;

    bool Start();
    void Stop();
    int port() const;
    std::string Url() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rollway::server
