#include "server/WebAccountServer.h"

#include <chrono>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Md5.h"
#include "server/HttpListener.h"
#include "server/ServerStore.h"

namespace rollway::server {

namespace {

engine::Json Frame(bool hasError, int errorCode, engine::Json value = "") {
    return {{"HasError", hasError}, {"ErrorCode", errorCode}, {"Value", std::move(value)}};
}

void Reply(httplib::Response& res, const engine::Json& body) {
    res.set_content(body.dump(), "application/json");
}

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

    Impl(ServerStore& s, Options o) : store(s), options(std::move(o)) {
        if (!options.clock) {
            options.clock = [] {
                return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
            };
        }
    }

    void Handle(const std::string& path, const httplib::Request& req, httplib::Response& res) {
        const std::optional<engine::Json> doc = engine::ParseJson(req.get_param_value("json"));
        if (!doc || !doc->is_object()) {
            Reply(res, Frame(true, 1));
            return;
        }
        const auto t = doc->find("t");
        const auto device = doc->find("deviceIdentifier");
        const auto sign = doc->find("sign");
        if (t == doc->end() || !t->is_number_integer() || device == doc->end() || !device->is_string() ||
            sign == doc->end() || !sign->is_string()) {
            Reply(res, Frame(true, 1));
            return;
        }
        const std::string expected =
            engine::Md5Hex(std::to_string(t->get<long long>()) + ":" + device->get<std::string>(), true);
        if (*sign != expected) {
            Reply(res, Frame(true, 2));
            return;
        }

        if (path == "/init") {
            const engine::Json value = {{"ServerTime", options.clock()}};
            Reply(res, Frame(false, 0, value.dump()));
        } else if (path == "/getRank") {
            engine::Json reply = Frame(false, 0);
            engine::Json& ranks = reply["Ranks"] = engine::Json::array();
            for (const auto& [country, integral] : store.Integrals()) {
                ranks.push_back({{"CountryType", country}, {"Integral", integral}});
            }
            Reply(res, reply);
        } else if (path == "/rank") {
            const auto country = IntMember(*doc, "Country");
            const auto add = IntMember(*doc, "AddIntegral");
            if (!country || !add || *add < 0 || !store.AddIntegral(*country, *add)) {
                Reply(res, Frame(true, 1));
                return;
            }
            Reply(res, Frame(false, 0));
        }
    }
};

WebAccountServer::WebAccountServer(ServerStore& store, Options options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    for (const char* path : {"/init", "/getRank", "/rank"}) {
        impl_->listener.server.Post(
            path, [this, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                impl_->Handle(path, req, res);
            });
    }
}

WebAccountServer::~WebAccountServer() {
    Stop();
}

bool WebAccountServer::Start() {
    return impl_->listener.Start(impl_->options.port, "web account server");
}

void WebAccountServer::Stop() {
    impl_->listener.Stop();
}

int WebAccountServer::port() const {
    return impl_->listener.port();
}

std::string WebAccountServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

} // namespace rollway::server
