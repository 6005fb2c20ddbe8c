/*
 * Decides whether a request may go ahead, by how often its key has been seen and whether its text
 * can be stored. Allow finds the key's bucket under one mutex, tops it up through Refilled for the
 * seconds since its last use, then spends a token or refuses. No timer runs: tokens are worked out
 * when a key is used or the table is pruned.
 */
#include "server/Limits.h"

#include <algorithm>
#include <chrono>

namespace rollway::server {

RateLimiter::RateLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds)
    : perSecond_(perMinute / 60.0), burst_(std::max(burst, 1)), clock_(std::move(clockSeconds)) {}

double RateLimiter::Refilled(const Bucket& bucket, int64_t now) const {
    const double elapsed = static_cast<double>(std::max<int64_t>(0, now - bucket.at));
    // At 600 a minute with a burst of 120, ten tokens return per second, so an empty bucket is
    // full after 12 seconds and gains nothing beyond that.
    return std::min(burst_, bucket.tokens + elapsed * perSecond_);
}

bool RateLimiter::Allow(const std::string& key) {
    if (perSecond_ <= 0) {
        return true;
    }
    const int64_t now = clock_();
    std::lock_guard guard(lock_);
    if (buckets_.size() >= maxKeys && buckets_.find(key) == buckets_.end()) {
        std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
        if (buckets_.size() >= maxKeys) {
            buckets_.clear();
        }
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    // The clock is read before the lock is taken, so a call may carry an older time; keeping the
    // later one stops the same seconds from being credited twice.
    bucket.at = std::max(bucket.at, now);
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

int64_t WallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool IsStorableText(const std::string& text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c == 0) {
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // The lead byte alone cannot rule these out: E0 80 80 has a valid shape but decodes to 0,
        // below 0x800.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace rollway::server
