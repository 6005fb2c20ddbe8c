#include "server/GameServer.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "server/HttpListener.h"
#include "server/ServerStore.h"

namespace rollway::server {

namespace {

using Fields = std::map<std::string, std::string>;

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

std::optional<float> FloatField(const Fields& fields, const std::string& key) {
    const auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(it->second.c_str(), &end);
    if (end != it->second.c_str() + it->second.size()) {
        return std::nullopt;
    }
    return value;
}

// Compares without stopping at the first difference.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

void Reply(httplib::Response& res, const engine::Json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

} // namespace

struct GameServer::Impl {
    ServerStore& store;
    Options options;
    HttpListener listener;

    Impl(ServerStore& s, Options o) : store(s), options(std::move(o)) {}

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
                return std::nullopt;
            }
        }
        if (signatures != 1) {
            return std::nullopt;
        }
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

    engine::Json CountryInfo(int country) const {
        const auto ranked = store.Tickets();
        int rank = 0;
        int tickets = 0;
        for (size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i].first == country) {
                rank = static_cast<int>(i) + 1;
                tickets = ranked[i].second;
            }
        }
        return {
            {"countryId", country}, {"rank", rank}, {"tickets", tickets}, {"updateStatus", 0}, {"result", 0}};
    }

    void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
        const std::optional<Fields> fields = Verified(req);
        if (!fields) {
            engine::Log::Warning("game server: " + path + " refused: bad signature");
            Reply(res, {{"result", 2}}, 403);
            return;
        }
        const auto uid = fields->find("uid");
        if (uid == fields->end() || uid->second.empty()) {
            Reply(res, {{"result", 4}});
            return;
        }
        if (path == "/putData") {
            const auto key = fields->find("strKey");
            const auto str = fields->find("strValue");
            const auto intValue = IntField(*fields, "intValue");
            const auto floatValue = FloatField(*fields, "floatValue");
            if (key == fields->end() || key->second.empty() || str == fields->end() || !intValue ||
                !floatValue) {
                Reply(res, {{"result", 3}});
                return;
            }
            store.Put(uid->second, key->second, ServerStore::Value{str->second, *intValue, *floatValue});
            Reply(res, {{"result", 0}});
        } else if (path == "/getData") {
            const auto key = fields->find("strKey");
            if (key == fields->end()) {
                Reply(res, {{"result", 3}});
                return;
            }
            const auto value = store.Get(uid->second, key->second);
            if (!value) {
                Reply(res, {{"result", 1}});
                return;
            }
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
            if (!country || !tickets || *tickets < 0 || !store.AddTickets(*country, *tickets)) {
                Reply(res, {{"result", 3}});
                return;
            }
            Reply(res, CountryInfo(*country));
        } else if (path == "/rankInfo") {
            const auto reqtype = IntField(*fields, "reqtype");
            if (!reqtype || (*reqtype != 1 && *reqtype != 2)) {
                Reply(res, {{"result", 3}});
                return;
            }
            engine::Json list = engine::Json::array();
            const auto ranked = store.Tickets();
            for (size_t i = 0; i < ranked.size() && (*reqtype == 1 || i < 10); ++i) {
                list.push_back({{"Country", ranked[i].first},
                                {"Rank", static_cast<int>(i) + 1},
                                {"Tickets", ranked[i].second},
                                {"UpdateStatus", 0}});
            }
            // The ranking travels as a string holding the array.
            Reply(res, {{"result", 0}, {"countryTickets", list.dump()}});
        } else if (path == "/countryInfo") {
            const auto country = IntField(*fields, "countryId");
            if (!country) {
                Reply(res, {{"result", 3}});
                return;
            }
            Reply(res, CountryInfo(*country));
        }
    }
};

GameServer::GameServer(ServerStore& store, Options options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    for (const char* path : {"/putData", "/getData", "/vote", "/rankInfo", "/countryInfo"}) {
        impl_->listener.server.Get(
            path, [this, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                impl_->Handle(path, req, res);
            });
    }
}

GameServer::~GameServer() {
    Stop();
}

bool GameServer::Start() {
    return impl_->listener.Start(impl_->options.port, "game server");
}

void GameServer::Stop() {
    impl_->listener.Stop();
}

int GameServer::port() const {
    return impl_->listener.port();
}

std::string GameServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

} // namespace rollway::server
