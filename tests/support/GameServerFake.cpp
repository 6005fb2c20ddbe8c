/*
 * Serves the game's HTTP calls from a map in memory. The constructor registers one handler per
 * path; each records its request first, and those for getData and putData then let a prepared
 * failure answer before they touch the values. Tests prepare and inspect the same state through
 * the public methods while the server is running, so one mutex guards values, failures, requests
 * and the rankInfo reply.
 */
#include "support/GameServerFake.h"

#include <nlohmann/json.hpp>

#include "support/LocalHttpServer.h"

namespace testsupport {

struct GameServerFake::Impl {
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Value> values;
    std::vector<Request> requests;
    std::string rankInfoReply = R"({"countryTickets":"[]"})";
    struct Failure {
        std::string path, key;
        // Counts down to 0, which means used up; a negative count stays as it is.
        int times = 0;
        int status = 500;
    };
    std::vector<Failure> failures;
    // Last, so it stops before the state its handlers use goes.
    LocalHttpServer server;

    // Returns a copy, so a handler can read its request without the lock. Record and Failed take
    // the mutex themselves and it is not recursive: a handler must not hold it when it calls them.
    Request Record(const httplib::Request& req) {
        Request r{req.path, {}};
        for (const auto& [key, value] : req.params) {
            r.params[key] = value;
        }
        std::lock_guard lock(mutex);
        requests.push_back(r);
        return r;
    }
    // Whether a failure set up for this request answers it (the response is then filled).
    bool Failed(const Request& r, httplib::Response& res) {
        std::lock_guard lock(mutex);
        const auto key = r.params.find("strKey");
        for (Failure& f : failures) {
            // The first entry that fits and is not used up answers. A request without strKey fits
            // only entries with an empty key.
            if (f.times != 0 && f.path == r.path &&
                (f.key.empty() || (key != r.params.end() && key->second == f.key))) {
                // With times 2, two requests fail (2 to 1 to 0) and the third passes; -1 keeps
                // failing.
                f.times -= f.times > 0 ? 1 : 0;
                res.status = f.status;
                res.set_content("<html>busy</html>", "text/html");
                return true;
            }
        }
        return false;
    }
};

GameServerFake::GameServerFake() : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.server.On("/getData", [&impl](const httplib::Request& req, httplib::Response& res) {
        auto r = impl.Record(req);
        if (impl.Failed(r, res)) {
            return;
        }
        nlohmann::json reply;
        std::lock_guard lock(impl.mutex);
        // The [] reads a missing parameter as an empty string, so the lookup then uses an empty
        // uid or key.
        const auto it = impl.values.find({r.params["uid"], r.params["strKey"]});
        if (it == impl.values.end()) {
            reply = {{"result", 1}};
        } else {
            // The three value fields are sent whatever the type: after SetInt with 5 they are "",
            // 5 and 0.0.
            reply = {{"result", 0},
                     {"uid", r.params["uid"]},
                     {"strKey", r.params["strKey"]},
                     {"strValue", it->second.strValue},
                     {"intValue", it->second.intValue},
                     {"floatValue", it->second.floatValue}};
        }
        res.set_content(reply.dump(), "application/json");
    });
    impl.server.On("/putData", [&impl](const httplib::Request& req, httplib::Response& res) {
        auto r = impl.Record(req);
        if (impl.Failed(r, res)) {
            return;
        }
        Value v;
        v.strValue = r.params["strValue"];
        // A put has to carry both numbers, even for a string value: stoi and stof throw on empty
        // text. They run before the store, so the old value then stays.
        v.intValue = std::stoi(r.params["intValue"]);
        v.floatValue = std::stof(r.params["floatValue"]);
        std::lock_guard lock(impl.mutex);
        impl.values[{r.params["uid"], r.params["strKey"]}] = v;
        res.set_content(R"({"result":0})", "application/json");
    });
    // This handler and the one for vote do not ask Failed, so Fail has no effect on their paths.
    impl.server.On("/rankInfo", [&impl](const httplib::Request& req, httplib::Response& res) {
        impl.Record(req);
        std::lock_guard lock(impl.mutex);
        res.set_content(impl.rankInfoReply, "application/json");
    });
    // The reply is fixed and no vote is counted; a test sees the vote in Requests("/vote").
    impl.server.On("/vote", [&impl](const httplib::Request& req, httplib::Response& res) {
        impl.Record(req);
        res.set_content(R"({"result":0,"countryId":101,"tickets":1})", "application/json");
    });
}

// Defined here because unique_ptr needs the complete Impl to delete it.
GameServerFake::~GameServerFake() = default;

std::string GameServerFake::Url() const {
    return impl_->server.BaseUrl();
}

void GameServerFake::SetInt(const std::string& uid, const std::string& key, int value) {
    std::lock_guard lock(impl_->mutex);
    // Replaces the whole entry, so a string or float set earlier under this key is gone.
    impl_->values[{uid, key}] = Value{"", value, 0.0f};
}

void GameServerFake::SetFloat(const std::string& uid, const std::string& key, float value) {
    std::lock_guard lock(impl_->mutex);
    impl_->values[{uid, key}] = Value{"", 0, value};
}

void GameServerFake::SetString(const std::string& uid, const std::string& key, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    impl_->values[{uid, key}] = Value{value, 0, 0.0f};
}

bool GameServerFake::Has(const std::string& uid, const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->values.contains({uid, key});
}

GameServerFake::Value GameServerFake::Get(const std::string& uid, const std::string& key) const {
    std::lock_guard lock(impl_->mutex);
    const auto it = impl_->values.find({uid, key});
    // A missing key gives the same result as stored empty and zero values; Has tells them apart.
    return it == impl_->values.end() ? Value{} : it->second;
}

void GameServerFake::Fail(const std::string& path, const std::string& strKey, int times, int status) {
    std::lock_guard lock(impl_->mutex);
    // Entries are tried in the order added: two failures with 500 and then one with 503 for the
    // same request answer 500, 500, 503.
    impl_->failures.push_back({path, strKey, times, status});
}

void GameServerFake::Heal() {
    std::lock_guard lock(impl_->mutex);
    impl_->failures.clear();
}

void GameServerFake::SetRankInfoReply(const std::string& body) {
    std::lock_guard lock(impl_->mutex);
    impl_->rankInfoReply = body;
}

std::vector<GameServerFake::Request> GameServerFake::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

std::vector<GameServerFake::Request> GameServerFake::Requests(const std::string& path,
                                                              const std::string& strKey) const {
    std::vector<Request> matching;
    // Goes through a copy taken under the lock, so requests that arrive meanwhile are not seen.
    // Taking the lock here as well would deadlock.
    for (const auto& r : Requests()) {
        const auto key = r.params.find("strKey");
        if (r.path == path && (strKey.empty() || (key != r.params.end() && key->second == strKey))) {
            matching.push_back(r);
        }
    }
    return matching;
}

void GameServerFake::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

} // namespace testsupport
