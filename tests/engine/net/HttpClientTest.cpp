/*
 * Drives HttpClient over real connections to a server on this machine, with the engine running its
 * frames. A test registers handlers on the server, starts requests, then pumps engine and client
 * together until a condition holds; an unmet condition fails the assertion around Pump. The
 * fixture's client is also the one HttpClient::Current() returns, which the routine test depends
 * on. Tests that build another client or change the global settings put a usable value back before
 * they end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "support/HttpPump.h"
#include "support/LocalHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResult;
using testsupport::LocalHttpServer;

namespace {

// Members are destroyed in reverse order: the server first, then the client, then the engine. A
// client still holding requests therefore outlives the server that was answering them.
class HttpClientTest : public testing::Test {
protected:
    // The constructor body runs once all members exist, and the destructor body before any of them
    // goes, so the engine holds the client as a network poll only while both are alive.
    HttpClientTest() { engine.AddNetworkPoll(client); }
    ~HttpClientTest() override { engine.RemoveNetworkPoll(client); }

    bool Pump(const std::function<bool()>& done) { return testsupport::PumpUntil(engine, client, done); }
    bool PumpDone(const HttpRequest& request) {
        return Pump([&] { return request.isDone(); });
    }

    engine::Engine engine;
    // The time-out is passed explicitly, so these tests do not depend on what the global settings
    // hold.
    HttpClient client{30.0f};
    LocalHttpServer server;
};

TEST_F(HttpClientTest, SeveralGetsInFlightEachGetTheirOwnBody) {
    for (const std::string name : {"a", "b", "c"}) {
        // The handler runs later, when the loop variable is gone, so it captures the name by
        // value.
        server.On("/" + name, [name](const httplib::Request&, httplib::Response& response) {
            response.set_content("body-" + name, "text/plain");
        });
    }
    std::vector<std::unique_ptr<HttpRequest>> requests;
    std::vector<std::string> delivered;
    for (const std::string name : {"a", "b", "c"}) {
        requests.push_back(client.Get(server.BaseUrl() + "/" + name));
        requests.back()->onComplete = [&delivered](const HttpResult& result) {
            delivered.push_back(result.text);
        };
    }
    EXPECT_EQ(client.inFlight(), 3u);
    // Waits for the callbacks rather than for isDone, so that the delivered texts are complete
    // when they are compared.
    ASSERT_TRUE(Pump([&] { return delivered.size() == 3; }));

    // The three transfers may finish in any order. The requests vector keeps the start order, so
    // index 0 is still the one for "a".
    EXPECT_THAT(delivered, testing::UnorderedElementsAre("body-a", "body-b", "body-c"));
    const HttpResult& a = requests[0]->result();
    EXPECT_TRUE(a.ok());
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.text, "body-a");
    EXPECT_EQ(std::string(a.bytes().begin(), a.bytes().end()), "body-a");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, PostSendsAnEncodedFormTheServerDecodes) {
    server.On("/form", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    // Holds the characters that mean something in a form body (&, =, %, + and space) as well as
    // non-ASCII text. Left unencoded, the & would end the field early and the + would be read as a
    // space.
    const std::string json = R"({"a":"x & y = z","b":"国家 100%+"})";
    auto request = client.PostForm(server.BaseUrl() + "/form", {{"json", json}, {"two", ""}});
    ASSERT_TRUE(PumpDone(*request));

    ASSERT_TRUE(request->result().ok());
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
    // Compares the field after the server decoded it, so this checks the whole round trip and not
    // just the encoder.
    EXPECT_EQ(seen[0].jsonField, json);
    // An empty value still sends its name and the equals sign, and the fields stay in the given
    // order.
    EXPECT_THAT(seen[0].body, testing::EndsWith("&two="));
}

TEST_F(HttpClientTest, FailuresSetTheirFlagAndText) {
    server.On("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("server says no", "text/plain");
    });
    // The three failures run at the same time: a handler that answers 500, a path with no handler,
    // which the server answers with 404, and an address that refuses the connection.
    auto httpError = client.Get(server.BaseUrl() + "/broken");
    auto missing = client.Get(server.BaseUrl() + "/nothing-here");
    auto refused = client.Get(testsupport::RefusingBaseUrl() + "/x");
    ASSERT_TRUE(Pump([&] { return httpError->isDone() && missing->isDone() && refused->isDone(); }));

    const HttpResult& e = httpError->result();
    EXPECT_TRUE(e.isHttpError);
    EXPECT_FALSE(e.isNetworkError);
    EXPECT_EQ(e.status, 500);
    EXPECT_EQ(e.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(e.text, "server says no");

    EXPECT_TRUE(missing->result().isHttpError);
    EXPECT_EQ(missing->result().status, 404);

    const HttpResult& r = refused->result();
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_FALSE(r.isHttpError);
    // No reply came, so there is no status. The wording of the error belongs to the transport, so
    // the test asks only that there is some.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsAsANetworkErrorAtTheTimeOut) {
    testsupport::SilentServer silent;
    // Shortens the fixture's 30 seconds before the request starts, so the test ends soon after 0.2
    // seconds.
    client.timeoutSeconds = 0.2f;
    auto request = client.Get(silent.BaseUrl() + "/hang");
    ASSERT_TRUE(PumpDone(*request));
    EXPECT_TRUE(request->result().isNetworkError);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_THAT(request->result().error, testing::HasSubstr("imed out"));
}

// A redirect is not followed, and its body is not the server's answer.
TEST_F(HttpClientTest, OnlyA2xxReplyIsAnAnswer) {
    for (const int status : {200, 204, 301, 302, 304, 404}) {
        server.On("/s" + std::to_string(status),
                  [status](const httplib::Request&, httplib::Response& response) {
                      response.status = status;
                      // Nothing is registered at this path, so a client that followed the redirect
                      // would end with 404 instead of the 301 or 302 expected below.
                      response.set_header("Location", "/elsewhere");
                      response.set_content(R"({"result":0})", "application/json");
                  });
    }
    for (const int status : {200, 204, 301, 302, 304, 404}) {
        auto request = client.Get(server.BaseUrl() + "/s" + std::to_string(status));
        ASSERT_TRUE(PumpDone(*request));
        EXPECT_EQ(request->result().status, status);
        // The list holds no status under 200, so comparing with 300 is enough to pick out the 2xx
        // replies.
        EXPECT_EQ(request->result().ok(), status < 300) << status;
        EXPECT_EQ(request->result().isHttpError, status >= 300) << status;
    }
}

// Past the cap the transfer is cut off, whether or not the server announced the size.
TEST_F(HttpClientTest, AReplyLargerThanTheCapFailsLikeATransportError) {
    // The limit is inclusive: 1001 bytes fail and exactly 1000 pass.
    client.maxReplyBytes = 1000;
    server.On("/sized", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(1001, 'a'), "text/plain");
    });
    server.On("/streamed", [](const httplib::Request&, httplib::Response& response) {
        // A chunked reply has no Content-Length, so the client can only find out by counting what
        // arrives. The first chunk of 4096 bytes is already past the cap, and the body has no end,
        // so the request finishes only if the client cuts it off.
        response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string chunk(4096, 'b');
            return sink.write(chunk.data(), chunk.size()); // for ever, until the client goes
        });
    });
    server.On("/fits", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(1000, 'c'), "text/plain");
    });
    auto sized = client.Get(server.BaseUrl() + "/sized");
    auto streamed = client.Get(server.BaseUrl() + "/streamed");
    auto fits = client.Get(server.BaseUrl() + "/fits");
    ASSERT_TRUE(Pump([&] { return sized->isDone() && streamed->isDone() && fits->isDone(); }));
    for (const auto* request : {sized.get(), streamed.get()}) {
        EXPECT_TRUE(request->result().isNetworkError);
        EXPECT_EQ(request->result().error, "the reply is larger than 1000 bytes");
        // Bytes received before the cut are dropped, so a caller cannot take a truncated body for
        // a whole one.
        EXPECT_TRUE(request->result().text.empty());
    }
    EXPECT_TRUE(fits->result().ok());
    EXPECT_EQ(fits->result().text.size(), 1000u);
}

TEST(HttpClientSettings, TheTimeOutComesFromTheSettings) {
    // Has to be set before the client is constructed, since the default constructor takes its
    // time-out from the settings.
    engine::Settings::Global().Set("http.timeoutSeconds", "7.5");
    HttpClient client;
    EXPECT_FLOAT_EQ(client.timeoutSeconds, 7.5f);
    // With nothing else set the cap is 1 << 20, or 1048576 bytes.
    EXPECT_EQ(client.maxReplyBytes, 1u << 20);
    // The settings are global and outlive this test, so 7.5 must not stay behind for later ones.
    engine::Settings::Global().Set("http.timeoutSeconds", "30");
}

TEST_F(HttpClientTest, AnAbortedOrDroppedRequestNeverCallsBack) {
    server.On("/slow", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("late", "text/plain");
    });
    int calls = 0;
    auto aborted = client.Get(server.BaseUrl() + "/slow");
    aborted->onComplete = [&](const HttpResult&) { ++calls; };
    auto dropped = client.Get(server.BaseUrl() + "/slow");
    dropped->onComplete = [&](const HttpResult&) { ++calls; };
    // Started last on the same path, it gives the pump something to wait for: when it is done,
    // neither of the other two may have called back.
    auto kept = client.Get(server.BaseUrl() + "/slow");

    aborted->Abort();
    dropped.reset();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->result().isNetworkError);
    ASSERT_TRUE(PumpDone(*kept));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, ACallbackMayDestroyItsOwnRequestAndStartAnother) {
    server.On("/x", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("x", "text/plain");
    });
    std::unique_ptr<HttpRequest> first = client.Get(server.BaseUrl() + "/x");
    std::unique_ptr<HttpRequest> second;
    first->onComplete = [&](const HttpResult& result) {
        EXPECT_EQ(result.text, "x");
        first.reset();
        second = client.Get(server.BaseUrl() + "/x");
    };
    // The second pointer is null until the first callback has run, so it is tested before it is
    // used.
    ASSERT_TRUE(Pump([&] { return second && second->isDone(); }));
    EXPECT_EQ(second->result().text, "x");
}

// A routine on a component waits for its reply the way the game's clients do.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::string got;
    bool finished = false;
    // The request lives in the coroutine's frame, which survives each suspension, so the condition
    // may capture it by reference. The url must be set before the routine starts, and a current
    // client must exist.
    engine::Routine Fetch() {
        auto request = HttpClient::Current()->Get(url);
        co_await engine::WaitUntil([&] { return request->isDone(); });
        got = request->result().text;
        // Set last, so whoever sees it true can already read the text.
        finished = true;
    }
};

TEST_F(HttpClientTest, ARoutineAwaitsItsReplyAcrossFrames) {
    server.On("/r", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("routine", "text/plain");
    });
    auto* fetcher = engine::Node::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.BaseUrl() + "/r";
    fetcher->StartRoutine(fetcher->Fetch());
    // Pumping runs the engine's frames as well as the client, and the routine needs both: the
    // client to finish the request and a frame to test its condition again.
    ASSERT_TRUE(Pump([&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->got, "routine");
}

TEST_F(HttpClientTest, DestroyingTheClientFinishesWhatIsInFlight) {
    server.On("/x", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("x", "text/plain");
    });
    // This client takes over as the current one and is not registered with the engine. Nothing
    // polls it, so only its destruction can finish the request.
    auto other = std::make_unique<HttpClient>(30.0f);
    auto request = other->Get(server.BaseUrl() + "/x");
    other.reset();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->result().isNetworkError);
    EXPECT_EQ(HttpClient::Current(), nullptr);
    // Closing the current client leaves none, and the fixture's client does not step back in by
    // itself.
    client.MakeCurrent();
}

} // namespace
