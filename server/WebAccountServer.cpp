#include "server/WebAccountServer.h"

#include <cstdint>
#include <optional>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "server/HttpListener.h"
#include "server/ServerStore.h"

namespace rollway::server {

namespace {

engine::Json Frame(bool hasError, int errorCode, engine::Json value = "") {
    return {{"HasError", hasError}, {"ErrorCode", errorCode}, {"Value", std::move(value)}};
}

// The replace handler swaps invalid UTF-8 for a replacement character; by default dump would throw
// on it.
void Reply(httplib::Response& res, const engine::Json& body) {
    res.set_content(body.dump(-1, ' ', false, engine::Json::error_handler_t::replace), "application/json");
}

const std::string kName = "web account server";

// Maps the protocol's error codes to HTTP statuses. A code without a case of its own, 5 among
// them, becomes 503.
int StatusOf(int errorCode) {
    switch (errorCode) {
    case 1:
        return 400;
    case 2:
    case 3:
        return 403;
    case 4:
        return 429;
    default:
        return 503;
    }
}

// Gives nothing for a missing member, for one written as 1.0 or "1", and for 2147483648, so the
// caller needs a single test.
std::optional<int> IntMember(const engine::Json& doc, const char* name) {
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    const auto value = it->get<long long>();
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace

struct WebAccountServer::Impl {
    ServerStore& store;
    Options options;
    HttpListener listener;
    RateLimiter requests;
    RateLimiter addressRequests;
    RateLimiter votes;
    RateLimiter addressVotes;
    NewIdLimiter newDevices;
    RefusalLog refusals;
    RecentSignatures recentVotes;

    Impl(ServerStore& s, Options o)
        : store(s), options(WithClock(std::move(o))),
          requests(options.limits.requestsPerMinute, options.limits.burst, options.clock),
          addressRequests(options.limits.addressRequestsPerMinute, options.limits.addressBurst,
                          options.clock),
          votes(options.votesPerMinute, options.voteBurst, options.clock),
          addressVotes(options.addressVotesPerMinute, options.addressVoteBurst, options.clock),
          newDevices(options.limits.newIdsPerMinute, options.limits.newIdsBurst, options.clock),
          refusals(kName, options.milliseconds),
          recentVotes(store, options.replayWindowSeconds, options.clock) {
        requests.Share(&store, "web device ");
        addressRequests.Share(&store, "web address ");
        votes.Share(&store, "web votes ");
        addressVotes.Share(&store, "web address votes ");
        newDevices.Share(&store, "web new devices ");
    }

    static Options WithClock(Options o) {
        if (!o.clock) {
            o.clock = WallClockSeconds;
        }
        return o;
    }

    void Refuse(httplib::Response& res, const std::string& path, const char* reason, int errorCode) {
        const int status = StatusOf(errorCode);
        refusals.Refuse(reason, "path=" + path,
                        "status=" + std::to_string(status) + " error=" + std::to_string(errorCode));
        res.status = status;
        Reply(res, Frame(true, errorCode));
    }

    // A missing member and one that is not a string both read as empty, so deviceModel is optional
    // while the members looked up in Handle are not.
    static std::string Member(const engine::Json& doc, const char* name) {
        const auto it = doc.find(name);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
        // The parser refuses text that is not UTF-8.
        const std::optional<engine::Json> doc = engine::ParseJson(req.get_param_value("json"));
        if (!doc || !doc->is_object()) {
            Refuse(res, path, "not a JSON object", 1);
            return;
        }
        const auto t = doc->find("t");
        const auto device = doc->find("deviceIdentifier");
        const auto sign = doc->find("sign");
        if (t == doc->end() || !t->is_number_integer() || device == doc->end() || !device->is_string() ||
            sign == doc->end() || !sign->is_string()) {
            Refuse(res, path, "missing member", 1);
            return;
        }
        const std::string deviceId = device->get<std::string>();
        const std::string model = Member(*doc, "deviceModel");
        if (deviceId.empty() || deviceId.size() > options.limits.maxIdBytes ||
            model.size() > options.limits.maxIdBytes || !IsStorableText(deviceId) || !IsStorableText(model)) {
            Refuse(res, path, "device member too long or empty", 1);
            return;
        }
        if (t->is_number_unsigned() && t->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) {
            Refuse(res, path, "t out of range", 1);
            return;
        }
        const int64_t sentAt = t->get<int64_t>();
        const std::string expected = engine::Md5Hex(std::to_string(sentAt) + ":" + deviceId, true);
        if (*sign != expected) {
            Refuse(res, path, "bad signature", 2);
            return;
        }
        // A vote sent again answers as its first attempt did, before any limit that could refuse
        // it now: a client that heard a refusal would give back a vote that was counted.
        std::optional<std::string> voteId;
        if (path == "/rank" && doc->contains("voteId")) {
            const auto& id = (*doc)["voteId"];
            if (!id.is_string() || id.get<std::string>().empty() ||
                id.get<std::string>().size() > options.limits.maxIdBytes ||
                !IsStorableText(id.get<std::string>())) {
                Refuse(res, path, "bad vote id", 1);
                return;
            }
            voteId = id.get<std::string>();
            bool counted = false;
            if (store.IsVoteCounted(deviceId, *voteId, counted) != ServerStore::Outcome::Done) {
                Refuse(res, path, "store unavailable", 5);
                return;
            }
            if (counted) {
                engine::Log::Info(kName + ": vote " + *voteId + " was counted before; nothing added");
                Reply(res, Frame(false, 0));
                return;
            }
        }
        const std::string address = ClientAddress(req, options.limits);
        if (!addressRequests.Allow(address)) {
            Refuse(res, path, "address rate limit", 4);
            return;
        }
        if (!requests.Allow(deviceId)) {
            Refuse(res, path, "rate limit", 4);
            return;
        }
        if (path != "/getRank") {
            // /init and /rank keep a record of the device: a bounded number of new ones per address.
            std::optional<ServerStore::Device> record;
            if (store.GetDevice(deviceId, record) != ServerStore::Outcome::Done) {
                Refuse(res, path, "store unavailable", 5);
                return;
            }
            if (!newDevices.Allow(address, deviceId, record.has_value())) {
                Refuse(res, path, "new device rate limit", 4);
                return;
            }
        }
        const int64_t now = options.clock();
        const ServerStore::Seen seen{deviceId, model, now};
        using Outcome = ServerStore::Outcome;

        if (path == "/init") {
            if (store.TouchDevice(seen) != Outcome::Done) {
                Refuse(res, path, "store unavailable", 5);
                return;
            }
            const engine::Json value = {{"ServerTime", now}};
            Reply(res, Frame(false, 0, value.dump()));
        } else if (path == "/getRank") {
            std::vector<std::pair<int, int>> ranking;
            if (store.Ranking(ServerStore::Board::Integrals, ranking) != Outcome::Done) {
                Refuse(res, path, "store unavailable", 5);
                return;
            }
            engine::Json reply = Frame(false, 0);
            engine::Json& ranks = reply["Ranks"] = engine::Json::array();
            for (const auto& [country, integral] : KnownRows(
                     options.limits, ranking, static_cast<size_t>(std::max(options.limits.rankRows, 0)))) {
                ranks.push_back({{"CountryType", country}, {"Integral", integral}});
            }
            Reply(res, reply);
        } else if (path == "/rank") {
            const auto country = IntMember(*doc, "Country");
            const auto add = IntMember(*doc, "AddIntegral");
            if (!country || !add || *add < 0) {
                Refuse(res, path, "bad vote", 1);
                return;
            }
            if (!KnownCountry(options.limits, *country)) {
                Refuse(res, path, "not a country", 1);
                return;
            }
            if (*add > options.limits.maxVote) {
                Refuse(res, path, "vote too large", 1);
                return;
            }
            const int64_t window = options.voteClockWindowSeconds;
            if (sentAt < now - window || sentAt > now + window) {
                Refuse(res, path, "t far from the server clock", 3);
                return;
            }
            if (!addressVotes.Allow(address)) {
                Refuse(res, path, "address vote rate limit", 4);
                return;
            }
            if (!votes.Allow(deviceId)) {
                Refuse(res, path, "vote rate limit", 4);
                return;
            }
            // Without a vote id, the very same request again (same t, device and members) is a retry
            // of a vote whose reply was lost, or a replay: answered as counted, added once.
            const std::string signature =
                "rank " + deviceId + " " + engine::Md5Hex(req.get_param_value("json"));
            if (!voteId && recentVotes.Seen(signature)) {
                refusals.Refuse("vote sent again; not added", "path=" + path, "status=200 error=0");
                Reply(res, Frame(false, 0));
                return;
            }
            int total = 0;
            bool repeated = false;
            const Outcome added =
                voteId ? store.AddVote(*voteId, *country, *add, seen, total, repeated)
                       : store.Add(ServerStore::Board::Integrals, *country, *add, total, &seen);
            if (added != Outcome::Done) {
                if (!voteId) {
                    recentVotes.Forget(signature);
                }
                added == Outcome::Refused ? Refuse(res, path, "total out of range", 1)
                                          : Refuse(res, path, "store unavailable", 5);
                return;
            }
            Reply(res, Frame(false, 0));
        }
    }
};

WebAccountServer::WebAccountServer(ServerStore& store, Options options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    // A path added here also needs a branch in Handle, which otherwise leaves the response
    // unfilled.
    for (const char* path : {"/init", "/getRank", "/rank"}) {
        impl_->listener.server.Post(
            path, [this, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                impl_->Handle(path, req, res);
            });
    }
}

// Stops the listener while impl_ still exists, because the route handlers reach it through this.
WebAccountServer::~WebAccountServer() {
    Stop();
}

bool WebAccountServer::Start() {
    return impl_->listener.Start(impl_->options.port, kName, impl_->options.limits, &impl_->refusals);
}

void WebAccountServer::Stop() {
    impl_->listener.Stop();
}

// Asks the listener and not the options, where 0 stands for a port yet to be picked.
int WebAccountServer::port() const {
    return impl_->listener.port();
}

std::string WebAccountServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

} // namespace rollway::server
