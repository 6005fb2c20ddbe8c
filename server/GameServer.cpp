/*
 * Answers five GET routes that save and read a player's profile values, add votes to a country and
 * report the country ranking, all as JSON over one shared store. Each request goes through Handle,
 * which checks the signature, the text and length of the fields, the user id and two rate limits
 * before the path picks its own work. A request that fails a check leaves through Refuse, which
 * logs the reason and sends a result number with an HTTP status. The limiters, the recent vote
 * signatures and the refusal log live in Impl and are shared by all requests. The routes are set
 * up in the constructor, before Start opens the port.
 */
#include "server/GameServer.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "server/HttpListener.h"
#include "server/ServerStore.h"

namespace rollway::server {

namespace {

using Fields = std::map<std::string, std::string>;

// Gives nothing for a missing field and for text that is not wholly an int: "12" gives 12, while
// "", "12a", "+12" and "99999999999" give nothing. "-3" is accepted, so a caller that needs a
// count checks the sign itself.
std::optional<int> IntField(const Fields& fields, const std::string& key) {
    const auto it = fields.find(key);
    if (it == fields.end()) {
        return std::nullopt;
    }
    int value = 0;
    const char* begin = it->second.data();
    const char* end = begin + it->second.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Only a finite float: "inf", "nan" and a number too large for 32 bits are refused.
std::optional<float> FloatField(const Fields& fields, const std::string& key) {
    const auto it = fields.find(key);
    // The empty test is needed because strtof consumes nothing from an empty string, which would
    // pass the end check below as 0.
    if (it == fields.end() || it->second.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(it->second.c_str(), &end);
    // The parse must stop exactly at the end of the text, so "1.5x" is refused.
    if (end != it->second.c_str() + it->second.size() || !StorableFloat(value)) {
        return std::nullopt;
    }
    return value;
}

// Compares without stopping at the first difference.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Gathers the differing bits of every pair: one 'a' against 'b' leaves 3 here, and later equal
    // pairs cannot clear it.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

void Reply(httplib::Response& res, const engine::Json& body, int status = 200) {
    res.status = status;
    // Every text in a reply was checked to be UTF-8; replace stays as a guard, never a throw.
    res.set_content(body.dump(-1, ' ', false, engine::Json::error_handler_t::replace), "application/json");
}

const std::string kName = "game server";

} // namespace

// The profile's key names. /putData accepts a key only if it is in options.keys, so a new profile
// value has to be in the set handed over there as well.
std::set<std::string> GameServer::ProfileKeys() {
    return {"myCountryID",
            "musicProgress",
            "isEffectOn",
            "isShakeOn",
            "isGhostOn",
            "isReducedMotion",
            "colourVision",
            "usingBallSkinID",
            "goldCnt",
            "haveMallItemIDList",
            "usingRoadSkinID",
            "curLevelID",
            "contributionScore",
            "haveVoteCnt",
            "tryPlayBallSkin",
            "tryPlayRoadSkin",
            "shieldCnt",
            "recoverCntInGame",
            "noADStopTime",
            "recoverLimitlessStopTime",
            "playGameTime",
            "haveShowItemIDList",
            "shareCnt",
            "watchADItemCntList",
            "haveBackMain",
            "haveVoteInGame",
            "haveVoteInMain",
            "maxGoldCnt",
            "noInterstitialADCnt",
            "isNewInstall",
            "GoogleMail"};
}

struct GameServer::Impl {
    // Only a reference: the store must outlive the server.
    ServerStore& store;
    // Declared before the limiters and the vote memory, since members are built in this order and
    // those read their limits and clock from here.
    Options options;
    HttpListener listener;
    RateLimiter rate;
    RateLimiter addressRate;
    NewIdLimiter newUsers;
    RefusalLog refusals;
    RecentSignatures recentVotes;

    Impl(ServerStore& s, Options o)
        : store(s), options(WithClock(std::move(o))),
          rate(options.limits.requestsPerMinute, options.limits.burst, options.clock),
          addressRate(options.limits.addressRequestsPerMinute, options.limits.addressBurst, options.clock),
          newUsers(options.limits.newIdsPerMinute, options.limits.newIdsBurst, options.clock),
          refusals(kName, options.milliseconds),
          recentVotes(store, options.replayWindowSeconds, options.clock) {
        // The three limiters share one store, and the prefixes tell their entries apart.
        rate.Share(&store, "game user ");
        addressRate.Share(&store, "game address ");
        newUsers.Share(&store, "game new users ");
    }

    // Fills in the wall clock when the caller gave none. This runs before the limiters are built,
    // so they and the vote memory all get the same clock.
    static Options WithClock(Options o) {
        if (!o.clock) {
            o.clock = WallClockSeconds;
        }
        return o;
    }

    // The log gets the reason and the client only the number: 2 bad signature, 3 bad field, 4 no
    // user id, 5 store unavailable, 6 rate limit. Results 0 and 1 are not refusals: 1 means no
    // value is stored.
    void Refuse(httplib::Response& res, const std::string& path, const char* reason, int result, int status) {
        refusals.Refuse(reason, "path=" + path,
                        "status=" + std::to_string(status) + " result=" + std::to_string(result));
        Reply(res, {{"result", result}}, status);
    }

    // Why the fields cannot be taken as they are, or nothing.
    const char* BadField(const Fields& fields) const {
        for (const auto& [key, value] : fields) {
            if (!IsStorableText(key) || !IsStorableText(value)) {
                return "not UTF-8 text";
            }
            // Only strValue may be as long as a stored value; the other fields, and all key names,
            // keep to the shorter id limit.
            const size_t limit = key == "strValue" ? options.limits.maxValueBytes : options.limits.maxIdBytes;
            if (key.size() > options.limits.maxIdBytes || value.size() > limit) {
                return "too long";
            }
        }
        return nullptr;
    }

    // The fields without the signature, or nothing when the signature is missing, repeated or wrong.
    std::optional<Fields> Verified(const httplib::Request& req) const {
        Fields fields;
        std::string signature;
        int signatures = 0;
        for (const auto& [key, value] : req.params) {
            if (key == options.sign) {
                signature = value;
                ++signatures;
            } else if (!fields.emplace(key, value).second) {
                // A field sent twice is refused, since keeping one of the two would leave open
                // which value was meant.
                return std::nullopt;
            }
        }
        if (signatures != 1) {
            return std::nullopt;
        }
        // The signed text is the secret prefix, then each key directly followed by its value, in
        // the map's byte order of keys. With uid=7 and strKey=Gold it ends in "strKeyGolduid7",
        // whatever order they were sent in. The client has to build the same text.
        std::string signedText = options.signForward;
        for (const auto& [key, value] : fields) {
            signedText += key;
            signedText += value;
        }
        if (!SameText(engine::Md5Hex(signedText), signature)) {
            return std::nullopt;
        }
        return fields;
    }

    // Gives nothing only when the store fails. A country absent from the list gets rank 0 and 0
    // tickets.
    std::optional<engine::Json> CountryInfo(int country) const {
        std::vector<std::pair<int, int>> ranked;
        if (store.Ranking(ServerStore::Board::Tickets, ranked) != ServerStore::Outcome::Done) {
            return std::nullopt;
        }
        int rank = 0;
        int tickets = 0;
        // The same filter as /rankInfo uses, so both count ranks over the same rows. If the list
        // is (5, 90), (2, 40), country 2 has rank 2 with 40 tickets.
        const auto known = KnownRows(options.limits, ranked, ranked.size());
        for (size_t i = 0; i < known.size(); ++i) {
            if (known[i].first == country) {
                rank = static_cast<int>(i) + 1;
                tickets = known[i].second;
            }
        }
        return engine::Json{
            {"countryId", country}, {"rank", rank}, {"tickets", tickets}, {"updateStatus", 0}, {"result", 0}};
    }

    void Unavailable(httplib::Response& res, const std::string& path) {
        Refuse(res, path, "store unavailable", 5, 503);
    }

    // The order of the checks matters. The signature comes first, so a request that fails it uses
    // up nobody's allowance, and the text check comes before the user id reaches a limiter or the
    // store.
    void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
        const std::optional<Fields> fields = Verified(req);
        if (!fields) {
            Refuse(res, path, "bad signature", 2, 403);
            return;
        }
        if (const char* bad = BadField(*fields)) {
            Refuse(res, path, bad, 3, 400);
            return;
        }
        const auto uid = fields->find("uid");
        if (uid == fields->end() || uid->second.empty()) {
            Refuse(res, path, "no user id", 4, 400);
            return;
        }
        const std::string address = ClientAddress(req, options.limits);
        // Asked before the user's own limit, so an address over its limit does not spend the
        // allowance of the user it names.
        if (!addressRate.Allow(address)) {
            Refuse(res, path, "address rate limit", 6, 429);
            return;
        }
        if (!rate.Allow(uid->second)) {
            Refuse(res, path, "rate limit", 6, 429);
            return;
        }
        using Outcome = ServerStore::Outcome;
        if (path == "/putData") {
            const auto key = fields->find("strKey");
            const auto str = fields->find("strValue");
            const auto intValue = IntField(*fields, "intValue");
            const auto floatValue = FloatField(*fields, "floatValue");
            // An empty strValue is a valid value, but an empty key is not. Both numbers must be
            // present and well formed, whichever kind of value the key holds.
            if (key == fields->end() || key->second.empty() || str == fields->end() || !intValue ||
                !floatValue) {
                Refuse(res, path, "bad field", 3, 400);
                return;
            }
            // A user holds the profile's keys and no more, so a stream of made-up keys cannot fill
            // the disk.
            if (!options.keys.count(key->second)) {
                Refuse(res, path, "not a profile key", 3, 400);
                return;
            }
            // Looked up before Put, which would itself make the user known and hide that this is a
            // new id.
            bool known = false;
            if (store.HasUser(uid->second, known) != Outcome::Done) {
                Unavailable(res, path);
                return;
            }
            if (!newUsers.Allow(address, uid->second, known)) {
                Refuse(res, path, "new user rate limit", 6, 429);
                return;
            }
            const Outcome put =
                store.Put(uid->second, key->second, ServerStore::Value{str->second, *intValue, *floatValue});
            if (put != Outcome::Done) {
                // Refused means the store would not take this value, which is answered as a bad
                // field; another failure is the store's own and gets 503.
                put == Outcome::Refused ? Refuse(res, path, "bad field", 3, 400) : Unavailable(res, path);
                return;
            }
            Reply(res, {{"result", 0}});
        } else if (path == "/getData") {
            const auto key = fields->find("strKey");
            if (key == fields->end()) {
                Refuse(res, path, "bad field", 3, 400);
                return;
            }
            std::optional<ServerStore::Value> value;
            if (store.Get(uid->second, key->second, value) != Outcome::Done) {
                // Never "no value": the client would take the player for a new one.
                Unavailable(res, path);
                return;
            }
            if (!value) {
                // Status 200, because the lookup worked and there is simply no value under this
                // key. A store failure must stay distinct from this.
                Reply(res, {{"result", 1}});
                return;
            }
            // Only echoed back, so a missing or malformed number becomes 0 and is no reason to
            // refuse.
            const auto gameid = IntField(*fields, "gameid");
            Reply(res, {{"result", 0},
                        {"uid", uid->second},
                        {"strKey", key->second},
                        {"strValue", value->strValue},
                        {"intValue", value->intValue},
                        {"floatValue", value->floatValue},
                        {"gameid", gameid.value_or(0)}});
        } else if (path == "/vote") {
            const auto country = IntField(*fields, "country");
            const auto tickets = IntField(*fields, "tickets");
            // Zero tickets pass; a negative number would take votes away from the country.
            if (!country || !tickets || *tickets < 0) {
                Refuse(res, path, "bad field", 3, 400);
                return;
            }
            if (!KnownCountry(options.limits, *country)) {
                Refuse(res, path, "not a country", 3, 400);
                return;
            }
            if (*tickets > options.limits.maxVote) {
                Refuse(res, path, "vote too large", 3, 400);
                return;
            }
            // The same signed vote again (a retry whose first reply was lost, or a replay): answered
            // as the first one was, and not added twice.
            const std::string signature = "vote " + req.get_param_value(options.sign.c_str());
            // The only place where a vote's signature is noted, ahead of the add, so a second copy
            // arriving meanwhile is also taken as a repeat.
            if (recentVotes.Seen(signature)) {
                refusals.Refuse("vote sent again; not added", "path=" + path, "status=200 result=0");
                ReplyCountry(res, path, *country);
                return;
            }
            int total = 0;
            if (store.Add(ServerStore::Board::Tickets, *country, *tickets, total) != Outcome::Done) {
                // The vote was not added, so its signature must go. Otherwise the client's retry
                // would be answered as a success and the vote lost.
                recentVotes.Forget(signature);
                Unavailable(res, path);
                return;
            }
            // If reading the ranking fails here, the client gets 503 although the vote is in. The
            // signature is kept, so a retry within the window gets the country's figures without
            // adding the tickets again.
            ReplyCountry(res, path, *country);
        } else if (path == "/rankInfo") {
            const auto reqtype = IntField(*fields, "reqtype");
            if (!reqtype || (*reqtype != 1 && *reqtype != 2)) {
                Refuse(res, path, "bad field", 3, 400);
                return;
            }
            std::vector<std::pair<int, int>> ranked;
            if (store.Ranking(ServerStore::Board::Tickets, ranked) != Outcome::Done) {
                Unavailable(res, path);
                return;
            }
            engine::Json list = engine::Json::array();
            // Type 1 takes the configured number of rows and type 2 the top ten. The maximum with
            // 0 comes before the cast, since -1 as size_t would be a huge count.
            const size_t rows =
                *reqtype == 1 ? static_cast<size_t>(std::max(options.limits.rankRows, 0)) : 10;
            for (const auto& [country, tickets] : KnownRows(options.limits, ranked, rows)) {
                // The row is built before it is pushed, so the size is the number of rows already
                // in the list and the first row gets rank 1.
                list.push_back({{"Country", country},
                                {"Rank", static_cast<int>(list.size()) + 1},
                                {"Tickets", tickets},
                                {"UpdateStatus", 0}});
            }
            // The ranking travels as a string holding the array.
            Reply(res, {{"result", 0}, {"countryTickets", list.dump()}});
        } else if (path == "/countryInfo") {
            const auto country = IntField(*fields, "countryId");
            if (!country) {
                Refuse(res, path, "bad field", 3, 400);
                return;
            }
            ReplyCountry(res, path, *country);
        }
    }

    // The shared ending of a new vote, a repeated vote and /countryInfo, so all three answer in
    // the same form.
    void ReplyCountry(httplib::Response& res, const std::string& path, int country) {
        const auto info = CountryInfo(country);
        if (!info) {
            Unavailable(res, path);
            return;
        }
        Reply(res, *info);
    }
};

GameServer::GameServer(ServerStore& store, Options options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    // Each handler keeps its own copy of the path, which Handle compares with its route names. A
    // new route needs both an entry here and a branch there.
    for (const char* path : {"/putData", "/getData", "/vote", "/rankInfo", "/countryInfo"}) {
        impl_->listener.server.Get(
            path, [this, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                impl_->Handle(path, req, res);
            });
    }
}

GameServer::~GameServer() {
    // The handlers use the limiters and the vote memory, which are declared after the listener and
    // so are destroyed before it. Stopping first ends the serving while they still exist.
    Stop();
}

bool GameServer::Start() {
    // The listener gets the same refusal log as the routes. False means it did not start.
    return impl_->listener.Start(impl_->options.port, kName, impl_->options.limits, &impl_->refusals);
}

void GameServer::Stop() {
    // Runs again from the destructor after an explicit Stop, so the listener has to accept a
    // second call.
    impl_->listener.Stop();
}

int GameServer::port() const {
    // Asks the listener for the port rather than repeating the one in the options.
    return impl_->listener.port();
}

std::string GameServer::Url() const {
    // A loopback address, so it is of use only to callers on the same machine.
    return "http://127.0.0.1:" + std::to_string(port());
}

} // namespace rollway::server
