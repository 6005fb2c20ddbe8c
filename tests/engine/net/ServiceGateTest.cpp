/*
 * Checks how ServiceGate holds back transfers to a service that may be down, using the fake
 * transport and a clock the test moves by hand. While a service has not yet answered, one transfer
 * goes out as a probe and the others to that service wait. An answer lets them out; a failure ends
 * them all alike and starts a pause that doubles with each further failure. Endings are reported
 * through Pump, so a test scripts a reply in the book, pumps, and then looks at what was started.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeHttpTransport.h"
#include "engine/net/ServiceGate.h"

namespace {

using engine::HttpReply;
using engine::HttpTransfer;
using engine::ServiceGate;
using testsupport::FakeHttpTransport;

class ServiceGateTest : public testing::Test {
protected:
    // The gate reads the time through the lambda on every call, so changing now is all it takes to
    // pass time. The first pause is 30 seconds.
    ServiceGateTest()
        : book(std::make_shared<FakeHttpTransport::Book>()),
          gate(
              std::make_unique<FakeHttpTransport>(book), [this] { return now; }, 30.0, 120.0) {}

    void Start(ServiceGate::TransferId id, const std::string& url) {
        HttpTransfer transfer;
        transfer.url = url;
        std::string error;
        // A transfer that is held back must still be accepted, so this holds for waiting ones too.
        ASSERT_TRUE(gate.Start(id, transfer, error)) << error;
    }
    // What the gate reported at one pump, by id.
    std::map<ServiceGate::TransferId, HttpReply> Pump() {
        std::map<ServiceGate::TransferId, HttpReply> ended;
        // Keyed by id, so the order of the reports is not kept.
        gate.Pump([&](ServiceGate::TransferId id, HttpReply reply) { ended[id] = std::move(reply); });
        return ended;
    }
    static HttpReply Status(long status) { return {HttpReply::End::Reply, status, "", "", ""}; }

    double now = 1000.0;
    std::shared_ptr<FakeHttpTransport::Book> book;
    ServiceGate gate;
};

TEST_F(ServiceGateTest, AServiceIsAnOriginAndTheFirstSegmentOfALongerPath) {
    EXPECT_EQ(ServiceGate::ServiceOf("https://site.example/game/getData?uid=1"), "https://site.example/game");
    EXPECT_EQ(ServiceGate::ServiceOf("https://site.example/account/init"), "https://site.example/account");
    // The path has a single segment, so the service is the origin alone; the slashes in the query
    // do not count.
    EXPECT_EQ(ServiceGate::ServiceOf("http://127.0.0.1:8610/getData?a=/b/c"), "http://127.0.0.1:8610");
    EXPECT_EQ(ServiceGate::ServiceOf("http://127.0.0.1:8610"), "http://127.0.0.1:8610");
}

TEST_F(ServiceGateTest, UntilAServiceAnswersOneTransferGoesOutAndTheOthersFollowItsAnswer) {
    Start(1, "http://s/game/a");
    Start(2, "http://s/game/b");
    Start(3, "http://s/account/c"); // another service goes out at once
    EXPECT_EQ(book->started.size(), 2u);
    EXPECT_TRUE(book->started.contains(1));
    EXPECT_TRUE(book->started.contains(3));
    book->Reply(1, 404, "no such key"); // a refusal is an answer: the server is there
    EXPECT_EQ(Pump().at(1).status, 404);
    // The waiting transfer goes out within the same Pump that reported the answer.
    EXPECT_TRUE(book->started.contains(2));
    Start(4, "http://s/game/d");
    EXPECT_TRUE(book->started.contains(4)) << "a service that answers takes transfers at once";
}

TEST_F(ServiceGateTest, AServiceThatDoesNotAnswerRestsAndTheWaitingOnesEndAsItsProbeDid) {
    Start(1, "http://s/game/a");
    Start(2, "http://s/game/b");
    // Unlike the 404 above, a 502 counts as no answer from the service.
    book->Reply(1, 502, "upstream unavailable", "HTTP/1.1 502 Bad Gateway");
    const auto ended = Pump();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended.at(2).status, 502);
    EXPECT_EQ(ended.at(2).statusLine, "HTTP/1.1 502 Bad Gateway");
    EXPECT_FALSE(book->started.contains(2)) << "the waiting one never went out";

    // During the pause nothing goes out; its transfers end at the next pump, never inside Start.
    now += 29.0;
    // The failure came at 1000, so the pause runs to 1030 and 1029 is still inside it. The
    // transfer ends with the reply that began the pause.
    Start(3, "http://s/game/c");
    EXPECT_FALSE(book->started.contains(3));
    EXPECT_EQ(Pump().at(3).status, 502);
    // After it, one goes out again; no reply at all counts as gone too, and the pause doubles.
    now += 2.0;
    // At 1031 the pause is over. This failure starts one of 60 seconds, to 1091: the transfer at
    // 1090 is held and the one at 1092 goes out.
    Start(4, "http://s/game/d");
    EXPECT_TRUE(book->started.contains(4));
    book->End(4, {HttpReply::End::Failed, 0, "", "", "connection refused"});
    EXPECT_EQ(Pump().at(4).error, "connection refused");
    now += 59.0;
    Start(5, "http://s/game/e");
    EXPECT_FALSE(book->started.contains(5));
    EXPECT_EQ(Pump().at(5).error, "connection refused");
    now += 2.0;
    Start(6, "http://s/game/f");
    ASSERT_TRUE(book->started.contains(6));
    // An answer ends the pauses: the next failure rests for the first pause again.
    book->Reply(6, 200, "{}");
    EXPECT_EQ(Pump().at(6).status, 200);
    Start(7, "http://s/game/g");
    book->Reply(7, 503, "");
    Pump();
    now += 31.0;
    // The 503 came at 1092, so a first pause of 30 ends at 1122 and 1123 is free. A pause still
    // doubled would hold this one back.
    Start(8, "http://s/game/h");
    EXPECT_TRUE(book->started.contains(8));
}

TEST_F(ServiceGateTest, ACancelledProbeHandsOverToTheNextWaitingTransfer) {
    Start(1, "http://s/game/a");
    Start(2, "http://s/game/b");
    Start(3, "http://s/game/c");
    // Cancel itself starts the next waiting transfer, without a Pump. Otherwise the service would
    // have no probe out and the rest would wait for nothing.
    gate.Cancel(1);
    EXPECT_TRUE(book->cancelled.contains(1));
    EXPECT_TRUE(book->started.contains(2));
    EXPECT_FALSE(book->started.contains(3));
    gate.Cancel(3); // a waiting one leaves without a trace
    book->Reply(2, 200, "{}");
    const auto ended = Pump();
    // Only transfer 2 is reported: the cancelled probe and the cancelled waiting one both stay
    // silent.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_FALSE(book->started.contains(3));
}

} // namespace
