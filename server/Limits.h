#pragma once
// The limits both reference servers hold every request to, and the per-device rate limit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rollway::server {

class ServerStore;

struct Limits {
    // A request body (the web account server's form) larger than this is answered 413.
    size_t maxBodyBytes = 16 * 1024;
    // A user id, device id or profile key longer than this is refused.
    size_t maxIdBytes = 128;
    // A profile value's text longer than this is refused (the request line itself stops at 8 KiB).
    size_t maxValueBytes = 4096;
    // Requests answered at once; more wait in the queue. Slow clients hold one each, at most
    // readTimeoutSeconds per read.
    int threads = 64;
    // A reply that the client does not take within this long is dropped.
    int readTimeoutSeconds = 5;
    // Connections the kernel queues before the server accepts them (the kernel caps it at
    // net.core.somaxconn).
    int listenBacklog = 1024;
    // The whole request (line, headers and body) must arrive within this long of the connection
    // being accepted, however slowly it trickles in.
    int headerTimeoutSeconds = 5;
    // Connections still sending their request, per client address and in all; past either, the
    // oldest such connection (of that address, or of all) is closed to make room.
    int maxConnectionsPerAddress = 256;
    int maxConnections = 4096;
    // The request line and headers together; past either limit, 431.
    size_t maxHeaderBytes = 16 * 1024;
    int maxHeaderCount = 64;
    // Per device (a game-server user id, a web-account device id): a bucket of `burst` requests,
    // refilled at requestsPerMinute. 0 turns the limit off.
    int requestsPerMinute = 600;
    int burst = 120;
    // The same per client address, on top of the per-device bucket (both must let a request
    // through): many ids from one address share it.
    int addressRequestsPerMinute = 1200;
    int addressBurst = 240;
    // New user ids and devices one client address may bring, per minute and at once.
    int newIdsPerMinute = 10;
    int newIdsBurst = 20;
    // Behind a reverse proxy on this machine every connection comes from its address: the proxy
    // names the client in this header (such as "X-Real-IP"), which is then used for the per-address
    // limits. Empty: the connection's own address. Only honoured from 127.0.0.1.
    std::string clientAddressHeader;
    // Pages on these origins ("https://play.example.com", exactly as a browser sends Origin) may call
    // the server from another origin (CORS, preflight included). Empty: same-origin pages only.
    std::vector<std::string> allowOrigins;

    // Votes: only for these countries (empty: any), at most maxVote at once; a ranking answers at
    // most rankRows rows.
    std::set<int> countries;
    int maxVote = 1'600'000;
    int rankRows = 200;
};

// "https://a.example, https://b.example" as a list of origins; empty entries are left out.
std::vector<std::string> OriginList(std::string_view text);

// Counts refusals and writes at most one warning line a second per reason, with how many requests it
// stands for, so that a client sending thousands of bad requests cannot fill the log. Thread-safe.
class RefusalLog {
public:
    // milliseconds: a steady clock.
    RefusalLog(std::string name, std::function<int64_t()> milliseconds);

    // The line reads "<name>: refused <before> reason="<reason>" <after> count=<n>", as
    // "game server: refused path=/vote reason="bad field" status=400 result=3 count=1"; before and
    // after never hold an id or a value.
    void Refuse(const std::string& reason, const std::string& before, const std::string& after);
    // Writes the counts still waiting for their line once their second is over; now forces them out.
    void Flush(bool now = false);
    // Refusals counted since the start, for every reason.
    int64_t Total() const;

private:
    struct Reason {
        int64_t loggedAt = 0;
        int64_t waiting = 0;
        std::string before, after;
    };
    void Write(const std::string& reason, Reason& entry);

    std::string name_;
    std::function<int64_t()> clock_;
    mutable std::mutex lock_;
    std::unordered_map<std::string, Reason> reasons_;
    int64_t total_ = 0;
};

// A steady clock in milliseconds.
int64_t SteadyMilliseconds();

// Whether votes may go to the country.
bool KnownCountry(const Limits& limits, int country);
// The first `rows` entries of a ranking whose country is known.
std::vector<std::pair<int, int>> KnownRows(const Limits& limits,
                                           const std::vector<std::pair<int, int>>& ranking, size_t rows);

// A token bucket per key. Thread-safe. Keys are forgotten once their bucket is full again, when more
// than maxKeys are tracked, so a stream of new ids cannot grow it without bound.
class RateLimiter {
public:
    // perMinute 0: every call is allowed.
    RateLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds);

    bool Allow(const std::string& key);

    // From then on the buckets live in the store (several server processes share them), under
    // names starting with `name`. A store that cannot be used lets the request through: the request
    // itself then fails on it.
    void Share(ServerStore* store, std::string name);

    static constexpr size_t maxKeys = 100'000;

private:
    int perMinute_ = 0;
    int burstCount_ = 1;
    ServerStore* shared_ = nullptr;
    std::string name_;

    struct Bucket {
        double tokens = 0;
        int64_t at = 0;
    };
    double Refilled(const Bucket& bucket, int64_t now) const;

    double perSecond_;
    double burst_;
    std::function<int64_t()> clock_;
    std::mutex lock_;
    std::unordered_map<std::string, Bucket> buckets_;
};

// Bounds the user ids or devices one client address brings that the store has not seen: each new id
// takes a token of the address's bucket the first time it shows (it is remembered for a minute, so a
// new player's first writes, arriving together, take one). Thread-safe.
class NewIdLimiter {
public:
    NewIdLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds);
    // known: the store has the id.
    bool Allow(const std::string& address, const std::string& id, bool known);
    void Share(ServerStore* store, std::string name) { perAddress_.Share(store, std::move(name)); }

private:
    RateLimiter perAddress_;
    std::function<int64_t()> clock_;
    std::mutex lock_;
    std::unordered_map<std::string, int64_t> recent_;
};

// The signatures of recent writes, so that a write sent again exactly is told apart: in memory, or in
// the store when it shares limits. 0 seconds: nothing is remembered. Thread-safe.
class RecentSignatures {
public:
    RecentSignatures(ServerStore& store, int windowSeconds, std::function<int64_t()> clockSeconds);
    // True when the signature was seen within the window; it is remembered from now on either way.
    bool Seen(const std::string& signature);
    // For a write that then failed: a retry of it must count as new.
    void Forget(const std::string& signature);

private:
    ServerStore& store_;
    int window_;
    std::function<int64_t()> clock_;
    std::mutex lock_;
    std::unordered_map<std::string, int64_t> seen_;
};

// The wall clock in whole UTC seconds.
int64_t WallClockSeconds();

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// without a NUL character, which no database text column takes.
bool IsStorableText(const std::string& text);

} // namespace rollway::server
