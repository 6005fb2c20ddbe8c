#pragma once
// The limits both reference servers hold every request to, and the per-device rate limit.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rollway::server {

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
    int readTimeoutSeconds = 5;
    // Per device (a game-server user id, a web-account device id): a bucket of `burst` requests,
    // refilled at requestsPerMinute. 0 turns the limit off.
    int requestsPerMinute = 600;
    int burst = 120;
};

// A token bucket per key. Thread-safe. Keys are forgotten once their bucket is full again, when more
// than maxKeys are tracked, so a stream of new ids cannot grow it without bound.
class RateLimiter {
public:
    // perMinute 0: every call is allowed.
    RateLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds);

    bool Allow(const std::string& key);

    static constexpr size_t maxKeys = 100'000;

private:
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

// The wall clock in whole UTC seconds.
int64_t WallClockSeconds();

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// without a NUL character, which no database text column takes.
bool IsStorableText(const std::string& text);

} // namespace rollway::server
