/*
 * Decides whether a request may go on, and checks or splits text that callers pass in. The
 * limiters and the signature memory work alike: read the clock once, take the lock, then look a
 * string up in a map that is swept at RateLimiter::maxKeys entries and emptied if the sweep leaves
 * it that large. RateLimiter and RecentSignatures use the ServerStore instead when it shares
 * limits, so several processes then count together. NewIdLimiter puts a one-minute memory of ids
 * in front of a RateLimiter keyed by address. RefusalLog keeps its counts per reason under its own
 * lock.
 */
#include "server/Limits.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "server/RequestJudge.h"
#include "server/ServerStore.h"

namespace rollway::server {

// The burst is raised to at least 1, because a bucket that cannot hold one whole token would
// refuse every call. The integer settings are kept for the store, the per-second rate for the
// local buckets: 600 per minute becomes 10.0.
RateLimiter::RateLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds)
    : perMinute_(perMinute), burstCount_(std::max(burst, 1)), perSecond_(perMinute / 60.0),
      burst_(std::max(burst, 1)), clock_(std::move(clockSeconds)) {}

// Sets shared_ and name_ without the lock, so call it before other threads use Allow. A null
// store, or one that does not share limits, leaves the local buckets in use.
void RateLimiter::Share(ServerStore* store, std::string name) {
    shared_ = store && store->SharesLimits() ? store : nullptr;
    name_ = std::move(name);
}

double RateLimiter::Refilled(const Bucket& bucket, int64_t now) const {
    // The clock is read before the lock is taken, so another thread may already have stored a
    // later time; the difference then counts as 0. With burst 120 and 10 tokens a second, 5 tokens
    // become 35 after 3 seconds and stop at 120 after 12.
    const double elapsed = static_cast<double>(std::max<int64_t>(0, now - bucket.at));
    return std::min(burst_, bucket.tokens + elapsed * perSecond_);
}

bool RateLimiter::Allow(const std::string& key) {
    if (perSecond_ <= 0) {
        return true;
    }
    const int64_t now = clock_();
    if (shared_) {
        bool allowed = true;
        // The call fills allowed before the right side of || reads it, so the order of the two
        // operands matters.
        return shared_->TakeToken(name_ + key, perMinute_, burstCount_, now, allowed) !=
                   ServerStore::Outcome::Done ||
               allowed;
    }
    std::lock_guard guard(lock_);
    if (buckets_.size() >= maxKeys && buckets_.find(key) == buckets_.end()) {
        // A full bucket behaves exactly like a new one, so dropping it changes no later answer.
        std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= burst_; });
        if (buckets_.size() >= maxKeys) {
            buckets_.clear();
        }
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    // The time never moves back; otherwise the same seconds would be refilled twice.
    bucket.at = std::max(bucket.at, now);
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

bool KnownCountry(const Limits& limits, int country) {
    return limits.countries.empty() || limits.countries.count(country) > 0;
}

std::vector<std::pair<int, int>> KnownRows(const Limits& limits,
                                           const std::vector<std::pair<int, int>>& ranking, size_t rows) {
    std::vector<std::pair<int, int>> known;
    for (const auto& row : ranking) {
        if (known.size() >= rows) {
            break;
        }
        if (KnownCountry(limits, row.first)) {
            known.push_back(row);
        }
    }
    return known;
}

// The clock is copied into perAddress_ before it is moved into clock_. Members are initialized in
// declaration order, so swapping the two declarations would hand perAddress_ an emptied function.
NewIdLimiter::NewIdLimiter(int perMinute, int burst, std::function<int64_t()> clockSeconds)
    : perAddress_(perMinute, burst, clockSeconds), clock_(std::move(clockSeconds)) {}

bool NewIdLimiter::Allow(const std::string& address, const std::string& id, bool known) {
    if (known) {
        return true;
    }
    const int64_t now = clock_();
    {
        std::lock_guard guard(lock_);
        // A hit does not renew the time: an id admitted at 100 passes freely until 159 and needs a
        // token again at 160.
        if (const auto it = recent_.find(id); it != recent_.end() && now - it->second < 60) {
            return true;
        }
    }
    if (!perAddress_.Allow(address)) {
        return false;
    }
    std::lock_guard guard(lock_);
    if (recent_.size() >= RateLimiter::maxKeys) {
        std::erase_if(recent_, [&](const auto& entry) { return now - entry.second >= 60; });
        if (recent_.size() >= RateLimiter::maxKeys) {
            recent_.clear();
        }
    }
    recent_[id] = now;
    return true;
}

RefusalLog::RefusalLog(std::string name, std::function<int64_t()> milliseconds)
    : name_(std::move(name)), clock_(milliseconds ? std::move(milliseconds) : SteadyMilliseconds) {}

void RefusalLog::Write(const std::string& reason, Reason& entry) {
    engine::Log::Warning(name_ + ": refused " + entry.before + (entry.before.empty() ? "" : " ") +
                         "reason=\"" + reason + "\" " + entry.after +
                         " count=" + std::to_string(entry.waiting));
    entry.waiting = 0;
}

void RefusalLog::Refuse(const std::string& reason, const std::string& before, const std::string& after) {
    const int64_t now = clock_();
    std::lock_guard guard(lock_);
    ++total_;
    auto [it, added] = reasons_.try_emplace(reason);
    Reason& entry = it->second;
    ++entry.waiting;
    entry.before = before;
    entry.after = after;
    // Refusals for one reason at 0, 200, 700 and 1100 ms give a line with count=1 at 0 and one
    // with count=3 at 1100, carrying the last request's details.
    if (added || now - entry.loggedAt >= 1000) {
        entry.loggedAt = now;
        Write(reason, entry);
    }
}

void RefusalLog::Flush(bool now) {
    const int64_t at = clock_();
    std::lock_guard guard(lock_);
    for (auto& [reason, entry] : reasons_) {
        if (entry.waiting > 0 && (now || at - entry.loggedAt >= 1000)) {
            entry.loggedAt = at;
            Write(reason, entry);
        }
    }
}

int64_t RefusalLog::Total() const {
    std::lock_guard guard(lock_);
    return total_;
}

RecentSignatures::RecentSignatures(ServerStore& store, int windowSeconds,
                                   std::function<int64_t()> clockSeconds)
    : store_(store), window_(windowSeconds), clock_(std::move(clockSeconds)) {}

bool RecentSignatures::Seen(const std::string& signature) {
    if (window_ <= 0) {
        return false;
    }
    const int64_t now = clock_();
    if (store_.SharesLimits()) {
        bool seen = false;
        return store_.Remember(signature, now, window_, seen) == ServerStore::Outcome::Done && seen;
    }
    std::lock_guard guard(lock_);
    if (seen_.size() >= RateLimiter::maxKeys) {
        std::erase_if(seen_, [&](const auto& entry) { return now - entry.second > window_; });
        if (seen_.size() >= RateLimiter::maxKeys) {
            seen_.clear();
        }
    }
    auto [it, added] = seen_.try_emplace(signature, now);
    // A repeat keeps the first time: with a window of 60, a signature stored at 100 is seen up to
    // 160 and new at 161.
    if (added || now - it->second > window_) {
        it->second = now;
        return false;
    }
    return true;
}

void RecentSignatures::Forget(const std::string& signature) {
    if (window_ <= 0) {
        return;
    }
    if (store_.SharesLimits()) {
        store_.Forget(signature);
        return;
    }
    std::lock_guard guard(lock_);
    seen_.erase(signature);
}

int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
        // The bytes E0 80 80 decode to 0, too small for three bytes; ED A0 80 gives the surrogate
        // D800; F4 90 80 80 gives 110000, past the end.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
            return false;
        }
        i += length;
    }
    return true;
}

std::vector<std::string> OriginList(std::string_view text) {
    std::vector<std::string> origins;
    while (!text.empty()) {
        const size_t comma = std::min(text.find(','), text.size());
        const std::string_view origin = TrimmedText(text.substr(0, comma));
        if (!origin.empty()) {
            origins.emplace_back(origin);
        }
        // Without a further comma, comma equals the size, so the clamp keeps remove_prefix within
        // the text and ends the loop.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return origins;
}

} // namespace rollway::server
