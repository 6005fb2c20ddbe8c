/*
 * Checks how messages sent by object name reach their target on the right thread. A send from the
 * thread that owns the receiver calls the target directly; a send from another thread becomes work
 * for the main-thread poster. The tests use a queue drained by hand, so they can look at the state
 * between sending and delivery. The rest covers objects that go away or are replaced while their
 * name is still in use.
 */
#include "engine/native/NativeReceiver.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using engine::NativeReceiver;

namespace {

struct Recorder : engine::NativeMessageTarget {
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
    // The thread id is stored with the text so that a test can prove where the call ran, not just
    // that it ran.
    void OnNativeMessage(const std::string& method, const std::string& arg) override {
        got.push_back(method + "(" + arg + ")");
        threads.push_back(std::this_thread::get_id());
    }
};

// A main-thread queue the test drains by hand, standing in for the game's.
struct ManualQueue {
    // Work is posted from a second thread while the queue belongs to the test's thread.
    std::mutex lock;
    std::vector<NativeReceiver::Work> work;
    NativeReceiver::Poster Poster() {
        return [this](NativeReceiver::Work w) {
            std::lock_guard guard(lock);
            work.push_back(std::move(w));
        };
    }
    void RunAll() {
        std::vector<NativeReceiver::Work> now;
        {
            std::lock_guard guard(lock);
            // The work is swapped out under the lock and run after it is released. A work item
            // that posts again would otherwise lock the same mutex twice; its new work waits for
            // the next RunAll.
            now.swap(work);
        }
        for (auto& w : now) {
            w();
        }
    }
};

// The registrations are locals of the tests, so they are gone before bridge is destroyed.
struct NativeReceiverTest : testing::Test {
    engine::LogCapture log;
    NativeReceiver receiver;
    Recorder bridge;
    ManualQueue queue;
};

} // namespace

TEST_F(NativeReceiverTest, ACallOnTheObjectsOwnThreadRunsAtOnce) {
    auto reg = receiver.Register("AllSdkManager", bridge);
    receiver.SetMainThreadPoster(queue.Poster());
    receiver.Send("AllSdkManager", "getUserId", "u-1");
    // Without an argument the target receives empty text, logged as "OnAppOpenShow()".
    receiver.Send("AllSdkManager", "OnAppOpenShow");
    EXPECT_EQ(bridge.got, (std::vector<std::string>{"getUserId(u-1)", "OnAppOpenShow()"}));
    // A poster is set, yet a call from the owning thread does not go through it.
    EXPECT_TRUE(queue.work.empty());
}

TEST_F(NativeReceiverTest, ACallFromAnotherThreadRunsOnTheMainThreadThroughThePoster) {
    auto reg = receiver.Register("AllSdkManager", bridge);
    receiver.SetMainThreadPoster(queue.Poster());
    std::thread ui([&] { receiver.Send("AllSdkManager", "OnRewardCallbackFromJava", ""); });
    // After the join Send has returned, so the check below shows that it queued the call and did
    // not deliver it. The join also makes it valid to read got from this thread.
    ui.join();
    EXPECT_TRUE(bridge.got.empty());

    // The thread that drains the queue plays the main thread, and its id is the one expected
    // below.
    queue.RunAll();
    EXPECT_EQ(bridge.got, std::vector<std::string>{"OnRewardCallbackFromJava()"});
    EXPECT_EQ(bridge.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(NativeReceiverTest, CallsFromOtherThreadsWaitForAPoster) {
    auto reg = receiver.Register("AllSdkManager", bridge);
    std::thread ui([&] {
        receiver.Send("AllSdkManager", "ShareCallback", "success");
        receiver.Send("AllSdkManager", "OnAppOpenHide");
    });
    ui.join();
    // Both calls were sent with no poster set; they were held and now come through in the order
    // they were sent.
    receiver.SetMainThreadPoster(queue.Poster());
    queue.RunAll();
    EXPECT_EQ(bridge.got, (std::vector<std::string>{"ShareCallback(success)", "OnAppOpenHide()"}));
}

TEST_F(NativeReceiverTest, AnObjectGoneBeforeItsCallRunsIsNotCalled) {
    receiver.SetMainThreadPoster(queue.Poster());
    auto reg = receiver.Register("AllSdkManager", bridge);
    std::thread ui([&] { receiver.Send("AllSdkManager", "getUserId", "late"); });
    ui.join();
    // The call is already queued. The name is looked up when the work runs, so the removed object
    // is not touched and a warning is logged.
    reg.Reset();
    queue.RunAll();
    EXPECT_TRUE(bridge.got.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "NativeReceiver: no object AllSdkManager for getUserId"));

    // A name that was never registered ends in the same kind of warning.
    receiver.Send("Nobody", "getUserId", "x");
    queue.RunAll();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NativeReceiver: no object Nobody for getUserId"));
}

TEST_F(NativeReceiverTest, ALaterObjectOfTheSameNameTakesOverAndKeepsItsPlace) {
    Recorder second;
    auto first = receiver.Register("AllSdkManager", bridge);
    auto next = receiver.Register("AllSdkManager", second);
    // The name now belongs to second, so giving up the older registration must not remove it.
    first.Reset();
    EXPECT_TRUE(receiver.HasObject("AllSdkManager"));
    receiver.Send("AllSdkManager", "OnAppOpenShow");
    EXPECT_TRUE(bridge.got.empty());
    EXPECT_EQ(second.got, std::vector<std::string>{"OnAppOpenShow()"});

    // Moving hands over the registration without ending it; the name goes away when the new holder
    // is reset.
    NativeReceiver::Registration moved = std::move(next);
    EXPECT_TRUE(receiver.HasObject("AllSdkManager"));
    moved.Reset();
    EXPECT_FALSE(receiver.HasObject("AllSdkManager"));
}
