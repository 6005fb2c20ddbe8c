#include "server/WebAccountServer.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <string>

#include "platform/Json.h"
#include "platform/Md5.h"
#include "server/ServerStore.h"

using rollway::server::ServerStore;
using rollway::server::WebAccountServer;

namespace {

class WebAccountServerTest : public testing::Test {
protected:
    WebAccountServerTest() {
        WebAccountServer::Options options;
        options.clock = [] { return int64_t{1'700'000'000}; };
        server = std::make_unique<WebAccountServer>(store, options);
        EXPECT_TRUE(server->Start());
    }

    // Posts the members with the client's own fields, signed as the client signs them.
    engine::Json Post(const std::string& path, engine::Json members, bool goodSign = true) {
        members["deviceIdentifier"] = "dev-1";
        members["deviceModel"] = "desktop";
        members["t"] = 42;
        members["sign"] = goodSign ? engine::Md5Hex("42:dev-1", true) : "0000";
        httplib::Client client("127.0.0.1", server->port());
        const auto res = client.Post(path, httplib::Params{{"json", members.dump()}});
        EXPECT_TRUE(res);
        return res ? engine::ParseJson(res->body).value_or(engine::Json()) : engine::Json();
    }

    ServerStore store;
    std::unique_ptr<WebAccountServer> server;
};

} // namespace

TEST_F(WebAccountServerTest, InitGivesTheServerTimeInsideValueAsText) {
    const engine::Json reply = Post("/init", {{"ChannelId", 0}, {"InnerVersion", 1001}});
    EXPECT_EQ(reply["HasError"], false);
    const auto value = engine::ParseJson(reply["Value"].get<std::string>());
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["ServerTime"], 1'700'000'000);
}

TEST_F(WebAccountServerTest, VotesAddUpAndTheRankingListsTheHighestFirst) {
    EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 20}})["HasError"], false);
    Post("/rank", {{"Country", 312}, {"AddIntegral", 70}});
    Post("/rank", {{"Country", 101}, {"AddIntegral", 5}});
    const engine::Json reply = Post("/getRank", {{"ChannelId", 0}, {"InnerVersion", 1001}});
    EXPECT_EQ(reply["HasError"], false);
    EXPECT_EQ(
        reply["Ranks"],
        engine::Json::parse(R"([{"CountryType":312,"Integral":70},{"CountryType":101,"Integral":25}])"));
}

TEST_F(WebAccountServerTest, RefusesBadRequests) {
    struct Case {
        const char* name;
        engine::Json members;
        bool goodSign;
        int errorCode;
    };
    const Case cases[] = {
        {"wrong signature", {{"Country", 101}, {"AddIntegral", 5}}, false, 2},
        {"negative votes", {{"Country", 101}, {"AddIntegral", -5}}, true, 1},
        {"votes as text", {{"Country", 101}, {"AddIntegral", "5"}}, true, 1},
        {"no country", {{"AddIntegral", 5}}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Json reply = Post("/rank", c.members, c.goodSign);
        EXPECT_EQ(reply["HasError"], true);
        EXPECT_EQ(reply["ErrorCode"], c.errorCode);
    }
    EXPECT_TRUE(store.Integrals().empty());
}
