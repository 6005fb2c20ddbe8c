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
// ErrorCode 1: the request is not the expected JSON or misses a member.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rollway::server {

class ServerStore;

class WebAccountServer {
public:
    struct Options {
        // 0: a free port the system picks.
        int port = 0;
        // Whole UTC seconds; the wall clock when empty.
        std::function<int64_t()> clock;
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
