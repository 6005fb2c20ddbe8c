// The client's own rules, whatever the transport: the requests' lifetime, the verdict on a reply and
// the delivery inside Poll, over a fake transport. HttpClientTest runs the same contract over the
// desktop's real transport and a loopback server; the browser's runs in its check page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHttpTransport.h"
#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpReply;
using engine::HttpRequest;
using engine::HttpResult;
using testsupport::FakeHttpTransport;

namespace {

// The book is shared between the test and the transport inside the client, so tests script endings
// through it and can still inspect it after client.reset().
class HttpClientFrontTest : public testing::Test {
protected:
    std::unique_ptr<HttpRequest> Get(const std::string& url, std::vector<std::string>* calls = nullptr) {
        auto request = client->Get(url);
        if (calls != nullptr) {
            request->onComplete = [calls, url](const HttpResult& result) {
                calls->push_back(url + " " + (result.ok() ? "ok " + result.text : result.error));
            };
        }
        return request;
    }

    // Has to stay above client, whose initializer passes the book to the transport. Members are
    // also destroyed in reverse, so the client goes first.
    std::shared_ptr<FakeHttpTransport::Book> book = std::make_shared<FakeHttpTransport::Book>();
    std::unique_ptr<HttpClient> client =
        std::make_unique<HttpClient>(std::make_unique<FakeHttpTransport>(book), 12.5f);
};

TEST_F(HttpClientFrontTest, CompletionsArriveOnlyInsidePollInTheOrderTheTransportReportsThem) {
    std::vector<std::string> calls;
    auto a = Get("http://x/a", &calls);
    auto b = Get("http://x/b", &calls);
    ASSERT_EQ(book->started.size(), 2u);
    EXPECT_EQ(client->inFlight(), 2u);

    // The map is sorted by id, so begin() is the first transfer and last() the newest, as long as
    // ids grow with each start.
    const auto idA = book->started.begin()->first;
    const auto idB = book->last();
    // Queued in reverse of the start order, so that delivery in start order would fail the check
    // below.
    book->Reply(idB, 200, "bee");
    book->Reply(idA, 201, "ay");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(a->isDone());

    client->Poll();
    EXPECT_THAT(calls, testing::ElementsAre("http://x/b ok bee", "http://x/a ok ay"));
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(a->result().status, 201);
    EXPECT_EQ(client->inFlight(), 0u);
    // Once delivered, never again.
    client->Poll();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HttpClientFrontTest, TheVerdictOnEachWayATransferEnds) {
    struct Case {
        HttpReply reply;
        bool networkError;
        bool httpError;
        long status;
        std::string text;
        std::string error;
    };
    // A small cap puts the two size cases on either side of it: "12345678" is exactly 8 bytes and
    // fails only because the transport says TooLarge, while "123456789" is 9 bytes and fails
    // although the transport calls it a Reply.
    client->maxReplyBytes = 8;
    // Each row is the reply, then the expected network flag, HTTP flag, status, text and error. An
    // HTTP error keeps its status and body ("oops"); a network error drops both, so "partial"
    // becomes an empty text and the 200 of the TooLarge row becomes 0.
    const std::vector<Case> cases = {
        {{HttpReply::End::Reply, 204, "HTTP/1.1 204 No Content", "", ""}, false, false, 204, "", ""},
        {{HttpReply::End::Reply, 500, "HTTP/1.1 500 Internal Server Error", "oops", ""},
         false,
         true,
         500,
         "oops",
         "HTTP/1.1 500 Internal Server Error"},
        // A redirect is a reply, not an answer; without a status line its number names it.
        {{HttpReply::End::Reply, 302, "", "", ""}, false, true, 302, "", "HTTP 302"},
        {{HttpReply::End::Failed, 0, "", "partial", "Connection refused"},
         true,
         false,
         0,
         "",
         "Connection refused"},
        {{HttpReply::End::TooLarge, 200, "", "12345678", ""},
         true,
         false,
         0,
         "",
         "the reply is larger than 8 bytes"},
        // A transport that could not tell in time: the client holds the cap itself.
        {{HttpReply::End::Reply, 200, "", "123456789", ""},
         true,
         false,
         0,
         "",
         "the reply is larger than 8 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.statusLine + c.reply.error + c.reply.body);
        auto request = Get("http://x/");
        // The request was started just above, so last() is its id; earlier rounds leave their own
        // ids in the book.
        book->End(book->last(), c.reply);
        client->Poll();
        ASSERT_TRUE(request->isDone());
        const HttpResult& result = request->result();
        EXPECT_EQ(result.isNetworkError, c.networkError);
        EXPECT_EQ(result.isHttpError, c.httpError);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(HttpClientFrontTest, TheTransferCarriesTheClientsTimeOutCapAndEncodedForm) {
    client->maxReplyBytes = 99;
    auto get = client->Get("http://x/get");
    // Changed between the two starts: the GET must keep the 12.5 it was started with and the POST
    // must carry 0, so a transfer takes its settings when it starts.
    client->timeoutSeconds = 0.0f;
    auto post = client->PostForm("http://x/post", {{"name", "a b&c"}, {"n", "1"}});

    const auto& first = book->started.begin()->second;
    EXPECT_EQ(first.url, "http://x/get");
    EXPECT_FALSE(first.isPost);
    EXPECT_FLOAT_EQ(first.timeoutSeconds, 12.5f);
    EXPECT_EQ(first.maxReplyBytes, 99u);
    const auto& second = book->started.rbegin()->second;
    EXPECT_TRUE(second.isPost);
    // Fields keep the order they were given in; inside a value a space becomes + and & becomes
    // %26, so "a b&c" cannot split into two fields.
    EXPECT_EQ(second.body, "name=a+b%26c&n=1");
    EXPECT_FLOAT_EQ(second.timeoutSeconds, 0.0f);
}

TEST_F(HttpClientFrontTest, AnAbortedOrDestroyedRequestIsCancelledAndNeverCallsBack) {
    std::vector<std::string> calls;
    auto aborted = Get("http://x/aborted", &calls);
    const auto abortedId = book->last();
    auto dropped = Get("http://x/dropped", &calls);
    const auto droppedId = book->last();

    // Abort ends the request on the spot, with no Poll, and its result stays readable. Destroying
    // the request, as below, cancels the transfer in the same way.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->result().error, "aborted");
    dropped.reset();
    EXPECT_THAT(book->cancelled, testing::UnorderedElementsAre(abortedId, droppedId));
    EXPECT_EQ(client->inFlight(), 0u);

    // The fake's Pump drops reports for cancelled ids, so this reply does not reach the client.
    // What the Poll shows is that the abort left no completion of its own queued, and that its
    // result stays as it was.
    book->Reply(abortedId, 200, "late");
    client->Poll();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(aborted->result().error, "aborted");
}

TEST_F(HttpClientFrontTest, ARefusedStartEndsAsANetworkErrorAtTheNextPoll) {
    std::vector<std::string> calls;
    // Consumed by the next Start, so just the one request is refused.
    book->refuseNext = "unsupported protocol in ftp://x/";
    auto request = Get("ftp://x/", &calls);
    // The result is there at once, but the callback waits for Poll. The helper sets onComplete
    // after client->Get has returned, so a callback made inside Get would find nothing to call.
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->result().isNetworkError);
    EXPECT_EQ(client->inFlight(), 0u);
    EXPECT_TRUE(calls.empty());

    client->Poll();
    EXPECT_THAT(calls, testing::ElementsAre("ftp://x/ unsupported protocol in ftp://x/"));
}

TEST_F(HttpClientFrontTest, ACallbackMayDestroyItsOwnRequestAndStartAnother) {
    std::unique_ptr<HttpRequest> first = Get("http://x/1");
    std::unique_ptr<HttpRequest> second;
    first->onComplete = [&](const HttpResult&) {
        // Destroys the request that holds this callback while it runs, and the next line still
        // uses the captures. The client therefore has to keep the callable alive until it returns
        // and must not touch the request afterwards.
        first.reset();
        second = Get("http://x/2");
    };
    book->Reply(book->last(), 200, "one");
    client->Poll();
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isDone());
    // The second transfer was started in the middle of the Poll and has no ending queued, so it
    // alone remains in flight.
    EXPECT_EQ(client->inFlight(), 1u);
}

TEST_F(HttpClientFrontTest, ClosingTheClientCancelsAndFinishesWhatIsInFlight) {
    std::vector<std::string> calls;
    auto request = Get("http://x/slow", &calls);
    const auto id = book->last();
    // The request outlives its client here, so its result must not depend on the client still
    // existing. Closing finishes it directly and makes no callback.
    client.reset();
    EXPECT_TRUE(book->cancelled.contains(id));
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->result().isNetworkError);
    EXPECT_EQ(request->result().error, "the HTTP client was closed");
    EXPECT_TRUE(calls.empty());
}

// An idle client returns without calling the transport's Wait, so the count stays 0 until a
// request is in flight.
TEST_F(HttpClientFrontTest, WaitingAsksTheTransportOnlyWithSomethingInFlight) {
    client->WaitForActivity(5);
    EXPECT_EQ(book->waits, 0);
    auto request = Get("http://x/");
    client->WaitForActivity(5);
    EXPECT_EQ(book->waits, 1);
}

} // namespace
