/*
 * Runs HttpManager against a local HTTP server, driving the engine and the HTTP client frame by
 * frame until a callback has delivered its result. The fixture's hub stands for the owner that
 * supplies addresses, the test switch and the server time, so a test steers the manager through
 * the hub and reads back what the server saw, what was logged and what was delivered. The hub must
 * be filled in before Init, and the manager must go before the client leaves the engine. The last
 * tests check RetValue, EncryptUtil and HttpParams alone, with no server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "framework/ClassObjectPool.h"
#include "framework/PoolManager.h"
#include "online/DeviceUtil.h"
#include "online/EncryptUtil.h"
#include "online/HttpManager.h"
#include "online/HttpManagerOwner.h"
#include "online/RetValue.h"
#include "support/HttpPump.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using engine::LogLevel;
using testing::ElementsAre;
using testsupport::LocalHttpServer;

namespace {

// Plays the profile hub: owns the client's routines and its clock, and notes the game time of every
// attempt (each one reads the server time once).
class Hub : public engine::Component, public HttpManagerOwner {
public:
    std::string url;
    std::string testUrl;
    bool isTest = false;
    int64_t serverTime = 0;
    // Mutable because the const CurrServerTime appends to it.
    mutable std::vector<double> attemptTimes;

    engine::Component& HttpRoutineHost() override { return *this; }
    int64_t CurrServerTime() const override {
        attemptTimes.push_back(engine::Time::GameTime());
        // The cast drops the fraction before adding: with serverTime 1000 and 2.5 s elapsed the
        // result is 1002. The value follows unscaled time, while the noted attempt time is game
        // time.
        return serverTime + static_cast<int64_t>(engine::Time::UnscaledTime());
    }
    std::string GetWebAccountUrl() const override { return url; }
    std::string GetTestWebAccountUrl() const override { return testUrl; }
    bool GetIsTest() const override { return isTest; }
};

// A copy of one callback's arguments and the game time it came at. Copies are needed because the
// routine empties its arguments after the callback.
struct Delivery {
    bool hasError = false;
    std::string value;
    std::string data;
    double gameTime = 0.0;
};

// Hub is owned by its node, so the fixture keeps only a raw pointer. Members are destroyed in
// reverse order, client before engine, which is why the destructor body takes the client out of
// the engine's polling first.
class HttpManagerTest : public testing::Test {
protected:
    HttpManagerTest() {
        engine::Device::Global().SetDataFolder(dataDir.Path());
        engine.AddNetworkPoll(client);
        hub = engine::Node::Create("UserManager")->AddComponent<Hub>();
        hub->url = server.BaseUrl();
        // Differs from the server's address, so a request sent to the wrong one of the two does
        // not reach the test's server.
        hub->testUrl = "http://127.0.0.1:1";
        http = std::make_unique<HttpManager>(*hub);
        // Runs after the hub's addresses are set. A test that changes them later has to call Init
        // again.
        http->Init();
    }
    ~HttpManagerTest() override {
        http.reset();
        engine.RemoveNetworkPoll(client);
    }

    std::unique_ptr<HttpParams> Params(std::initializer_list<std::pair<std::string, int>> values) {
        // The map comes from the pool and may have been used before, so it is cleared first. The
        // pairs then go in by the order of the list, which is the order the JSON shows.
        auto dic = HttpManager::Pool().Dequeue<HttpParams>();
        dic->Clear();
        for (const auto& [key, value] : values) {
            dic->Set(key, value);
        }
        return dic;
    }
    HttpSendDataCallBack Record() {
        return [this](HttpCallBackArgs& args) {
            deliveries.push_back({args.HasError, args.Value, std::string(args.Data.begin(), args.Data.end()),
                                  engine::Time::GameTime()});
            // Kept beyond the callback on purpose, to look at what the routine leaves in its
            // arguments. It may be read only while that routine object still exists.
            lastArgs = &args;
        };
    }
    bool Pump(const std::function<bool()>& done) { return testsupport::PumpUntil(engine, client, done); }
    std::vector<std::string> RetryLines() const {
        std::vector<std::string> lines;
        for (const auto& line : log.Lines()) {
            // Retry lines are told from the other log lines by their opening colour tag alone, and
            // stay in log order.
            if (line.text.starts_with("<color=#00eaff>")) {
                lines.push_back(line.text);
            }
        }
        return lines;
    }

    testsupport::TempDir dataDir;
    engine::LogCapture log;
    LocalHttpServer server;
    engine::Engine engine;
    engine::HttpClient client{30.0f};
    Hub* hub = nullptr;
    std::unique_ptr<HttpManager> http;
    std::vector<Delivery> deliveries;
    HttpCallBackArgs* lastArgs = nullptr;
};

TEST_F(HttpManagerTest, APostCarriesTheCallersParametersThenTheDeviceAndTheSignatureAsOneJsonField) {
    server.On("/rank", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"HasError":false})", "application/json");
    });
    engine.Step(2.5); // the server time is still 0: "t" is the whole seconds since the start
    const std::string url = http->RealWebAccountUrl() + "/rank";
    // The third argument chooses POST over GET; the fourth is isGetData, which is off here so that
    // the request logs itself.
    http->SendData(url, Record(), true, false, Params({{"Country", 101}, {"AddIntegral", 3}}));
    ASSERT_TRUE(Pump([&] { return !deliveries.empty(); }));

    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    const auto json = engine::ParseJson(seen[0].jsonField);
    ASSERT_TRUE(json.has_value()) << seen[0].jsonField;
    std::vector<std::string> members;
    for (const auto& item : json->items()) {
        members.push_back(item.key());
    }
    // ElementsAre also checks the order: the caller's two members first, then the four that the
    // manager adds.
    EXPECT_THAT(members,
                ElementsAre("Country", "AddIntegral", "deviceIdentifier", "deviceModel", "sign", "t"));
    const std::string deviceId = engine::Device::Global().UniqueDeviceId();
    EXPECT_EQ((*json)["Country"], 101);
    EXPECT_EQ((*json)["AddIntegral"], 3);
    EXPECT_EQ((*json)["deviceIdentifier"], deviceId);
    EXPECT_EQ((*json)["deviceModel"], engine::Device::Global().Model());
    EXPECT_EQ((*json)["t"], 2);
    // Unscaled time 2.5 is cut to 2 and added to server time 0, so the signed text is "2:"
    // followed by the device id.
    EXPECT_EQ((*json)["sign"], engine::Md5Hex("2:" + deviceId, true));

    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(deliveries[0].hasError);
    EXPECT_EQ(deliveries[0].value, R"({"HasError":false})");
    EXPECT_EQ(deliveries[0].data, R"({"HasError":false})");
    // The arguments belong to the routine: their bytes are gone once the callback returned.
    EXPECT_TRUE(lastArgs->Data.empty());
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "<color=#ffa200>发送消息:</color><color=#FFFB80>" + url + "</color>"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#ffdeb3>==>>" + seen[0].jsonField + "</color>"));
    EXPECT_TRUE(RetryLines().empty());
}

TEST_F(HttpManagerTest, AServerThatIsDownIsTriedFourTimesThenReportedOnce) {
    // Created before Params takes its map, so that the map and the routine both come from this
    // pool and the free counts below describe them.
    auto* poolManager = engine::Node::Create("PoolManager")->AddComponent<PoolManager>();
    FrameWork::ClassObjectPool& pool = *poolManager->ClassObjectPool;
    ASSERT_EQ(&HttpManager::Pool(), &pool);
    const std::string url = testsupport::RefusingBaseUrl() + "/getRank";
    http->SendData(url, Record(), true, false, Params({{"ChannelId", 0}, {"InnerVersion", 1001}}));
    ASSERT_TRUE(Pump([&] { return !deliveries.empty(); }));
    // Longer than the 3 s retry interval, so a fifth attempt or a second report would show up in
    // the checks that follow.
    engine.Step(10.0);

    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].hasError);
    EXPECT_FALSE(deliveries[0].value.empty());
    const std::string tried = "<color=#00eaff>请求URL:</color><color=#00ff9c>" + url + "失败 当前重试次数";
    EXPECT_THAT(RetryLines(), ElementsAre(tried + "1</color>", tried + "2</color>", tried + "3</color>"));

    // The first retry follows at once; the others, and the report, wait 3 s after a failure.
    const auto& at = hub->attemptTimes;
    // One first attempt plus Retry = 3 makes four. With failures that take no time, the attempts
    // fall near 0, 0, 3 and 6 s and the report near 9 s.
    ASSERT_EQ(at.size(), 4u);
    EXPECT_LT(at[1] - at[0], 3.0);
    EXPECT_GE(at[2] - at[1], 3.0);
    EXPECT_GE(at[3] - at[2], 3.0);
    EXPECT_GE(deliveries[0].gameTime - at[3], 3.0);

    // The routine and its emptied map are back in the pool.
    EXPECT_EQ(http->busyCount(), 0u);
    EXPECT_EQ(pool.FreeCount<HttpRoutine>(), 1u);
    ASSERT_EQ(pool.FreeCount<HttpParams>(), 1u);
    // Dequeue takes the map out of the pool, so the free count has to be checked before this.
    EXPECT_TRUE(pool.Dequeue<HttpParams>()->empty());
}

TEST_F(HttpManagerTest, ARetryCarriesAFreshTimeAndSignature) {
    int calls = 0;
    std::vector<std::string> bodies;
    server.On("/init", [&](const httplib::Request& request, httplib::Response& response) {
        bodies.push_back(request.get_param_value("json"));
        // The increment happens here, so the next line already sees the new count. The first call
        // gets status 500, which counts as a failure although a reply arrived.
        response.status = ++calls == 1 ? 500 : 200;
        response.set_content(calls == 1 ? "busy" : "ok", "text/plain");
    });
    hub->serverTime = 1000;
    http->SendData(server.BaseUrl() + "/init", Record(), true, false, Params({{"ChannelId", 0}}));
    ASSERT_TRUE(Pump([&] { return !deliveries.empty(); }));

    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(deliveries[0].hasError);
    EXPECT_EQ(deliveries[0].value, "ok");
    EXPECT_EQ(RetryLines().size(), 1u);
    ASSERT_EQ(hub->attemptTimes.size(), 2u);
    EXPECT_LT(hub->attemptTimes[1] - hub->attemptTimes[0], 3.0);
    // Entries the first attempt added are overwritten in place, not appended again.
    ASSERT_EQ(bodies.size(), 2u);
    for (const std::string& body : bodies) {
        const auto json = engine::ParseJson(body);
        ASSERT_TRUE(json.has_value());
        // ChannelId plus the four added members. Appending again on the retry would give the
        // second body nine.
        EXPECT_EQ(json->size(), 5u);
        const int64_t t = (*json)["t"].get<int64_t>();
        EXPECT_GE(t, 1000);
        // The signature is recomputed from the time in the same body, since the exact second of
        // each attempt is not fixed.
        EXPECT_EQ((*json)["sign"],
                  engine::Md5Hex(std::to_string(t) + ":" + DeviceUtil::DeviceIdentifier(), true));
    }
}

TEST_F(HttpManagerTest, TheTestSwitchSendsEveryPathToTheTestAddress) {
    LocalHttpServer testServer;
    testServer.On("/getRank", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("from test", "text/plain");
    });
    // Nothing in this test listens here, so the request can succeed only through the test address.
    hub->url = "http://127.0.0.1:1";
    hub->testUrl = testServer.BaseUrl();
    hub->isTest = true;
    // The fixture's Init ran with the switch off; this one picks up the new hub values.
    http->Init();
    EXPECT_EQ(http->Retry, 3);
    EXPECT_EQ(http->RetryInterval, 3);
    EXPECT_EQ(http->RealWebAccountUrl(), testServer.BaseUrl());
    // A GET sends the address alone.
    http->SendData(http->RealWebAccountUrl() + "/getRank", Record(), false, false,
                   Params({{"ChannelId", 0}}));
    ASSERT_TRUE(Pump([&] { return !deliveries.empty(); }));
    EXPECT_EQ(deliveries[0].value, "from test");
    ASSERT_EQ(testServer.SeenCount(), 1u);
    EXPECT_EQ(testServer.Seen()[0].method, "GET");
    EXPECT_EQ(testServer.Seen()[0].body, "");
    EXPECT_EQ(server.SeenCount(), 0u);
}

TEST_F(HttpManagerTest, RequestsInFlightEachKeepTheirOwnArguments) {
    server.On("/a", [](const httplib::Request&, httplib::Response& r) { r.set_content("A", "text/plain"); });
    server.On("/b", [](const httplib::Request&, httplib::Response& r) { r.set_content("B", "text/plain"); });
    std::vector<std::string> got;
    auto record = [&](HttpCallBackArgs& args) { got.push_back(args.Value); };
    http->SendData(server.BaseUrl() + "/a", record, true, false, Params({{"n", 1}}));
    // Sent before any frame has run, so both requests are open together and each holds its own
    // routine, as the busy count of 2 shows.
    http->SendData(server.BaseUrl() + "/b", record, true, true, Params({{"n", 2}}));
    EXPECT_EQ(http->busyCount(), 2u);
    ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
    // The order in which the two replies arrive is not fixed.
    EXPECT_THAT(got, testing::UnorderedElementsAre("A", "B"));
    // The request marked isGetData logs nothing about itself.
    size_t sendLines = 0;
    for (const auto& line : log.Lines()) {
        sendLines += line.text.starts_with("<color=#ffa200>") ? 1 : 0;
    }
    EXPECT_EQ(sendLines, 1u);
}

TEST_F(HttpManagerTest, AnOwnerDestroyedMidRequestEndsItWithoutACallback) {
    // Gives no reply, so the request stays in flight until the owner's destruction ends it.
    testsupport::SilentServer silent;
    http->SendData(silent.BaseUrl() + "/getRank", Record(), true, false, Params({{"ChannelId", 0}}));
    EXPECT_EQ(client.inFlight(), 1u);
    engine::Destroy(&hub->node());
    // Frames have to run after Destroy before the request is seen to be gone from the client.
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_TRUE(deliveries.empty());
    // Destroys the manager after its owner, inside the test. The fixture's own reset then finds an
    // empty pointer.
    http.reset();
}

TEST(RetValue, ReadsMembersByNameAndRefusesWrongTypes) {
    // The unknown member "x" is ignored, and Value stays the inner JSON text without being parsed.
    const auto ok =
        RetValue::Parse(R"({"HasError":true,"ErrorCode":-3,"Value":"{\"ServerTime\":1700000000}","x":1})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->HasError);
    EXPECT_EQ(ok->ErrorCode, -3);
    EXPECT_EQ(ok->Value, "{\"ServerTime\":1700000000}");

    const auto empty = RetValue::Parse("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->HasError);
    EXPECT_EQ(empty->ErrorCode, 0);
    // A missing Value is null, which differs from an empty string; the other two members fall back
    // to false and 0.
    EXPECT_TRUE(empty->Value.is_null());

    // In turn: no JSON, no object, a string for a bool, a number outside ErrorCode's range, and a
    // fraction. Each must also fill in the error text.
    for (const char* bad :
         {"not json", "[1]", R"({"HasError":"no"})", R"({"ErrorCode":70000})", R"({"ErrorCode":1.5})"}) {
        std::string error;
        EXPECT_FALSE(RetValue::Parse(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(EncryptUtil, UpperCaseMd5AndNothingForAnEmptyText) {
    EXPECT_EQ(EncryptUtil::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // Empty input gives no value at all, where plain MD5 would still give a digest.
    EXPECT_EQ(EncryptUtil::Md5(""), std::nullopt);
}

TEST(HttpParams, ASecondSetReplacesTheValueInPlace) {
    HttpParams params;
    params.Set("ChannelId", 0);
    params.Set("name", "国");
    // Above the 32-bit range, so the number must be kept as 64 bits to come out unchanged.
    params.Set("t", HttpParams::Value(int64_t{5000000000}));
    // The value changes from a number to a string, yet the key keeps its first place in the
    // output.
    params.Set("ChannelId", "again");
    EXPECT_EQ(params.ToJson(), R"({"ChannelId":"again","name":"国","t":5000000000})");
}

TEST(HttpParams, BytesThatAreNotUtf8GoOutAsReplacementCharacters) {
    HttpParams params;
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the text ends
    // without finishing, so each becomes one U+FFFD.
    params.Set("name", "a\xff\xc3");
    EXPECT_EQ(params.ToJson(), "{\"name\":\"a\ufffd\ufffd\"}");
}

} // namespace
