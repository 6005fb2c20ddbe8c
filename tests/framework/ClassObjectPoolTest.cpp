/*
 * Checks a pool that keeps one queue of free objects per type. Dequeue hands out a free object or
 * makes one, Enqueue puts it back unchanged, and Release trims each queue to its reside count.
 */
#include "framework/ClassObjectPool.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using FrameWork::ClassObjectPool;

namespace {
struct Request {
    int id = 0;
};
struct Unseen {};
using Params = std::map<std::string, std::string>;
} // namespace

TEST(ClassObjectPool, FirstDequeueMakesAQueueAndTheObjectComesBackAsItWasPut) {
    ClassObjectPool pool;
    auto request = pool.Dequeue<Request>();
    request->id = 7;
    Request* raw = request.get();
    pool.Enqueue(std::move(request));
    auto again = pool.Dequeue<Request>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->id, 7) << "the caller resets it, not the pool";
}

TEST(ClassObjectPool, EnqueueOfATypeNeverDequeuedKeepsNothing) {
    ClassObjectPool pool;
    // Enqueue does not make a queue by itself. Without an earlier Dequeue of the type, the object
    // is not kept.
    pool.Enqueue(std::make_unique<Unseen>());
    EXPECT_EQ(pool.FreeCount<Unseen>(), 0u);
}

TEST(ClassObjectPool, ReleaseTrimsToResideCountsOldestFirst) {
    ClassObjectPool pool;
    pool.SetResideCount<Request>(10);
    pool.SetResideCount<Params>(3);
    std::vector<std::unique_ptr<Request>> requests;
    // The objects are held together until the loop is done. Returning each one at once would make
    // the pool hand out the same object again.
    for (int i = 0; i < 14; ++i) {
        requests.push_back(pool.Dequeue<Request>());
        requests.back()->id = i;
    }
    std::vector<std::unique_ptr<Params>> maps;
    for (int i = 0; i < 5; ++i) {
        maps.push_back(pool.Dequeue<Params>());
    }
    // Dequeued first so that its queue exists. Otherwise the 0 after Release would prove nothing.
    auto other = pool.Dequeue<Unseen>();
    for (auto& r : requests) {
        pool.Enqueue(std::move(r));
    }
    for (auto& m : maps) {
        pool.Enqueue(std::move(m));
    }
    pool.Enqueue(std::move(other));

    pool.Release();
    EXPECT_EQ(pool.FreeCount<Request>(), 10u);
    EXPECT_EQ(pool.FreeCount<Params>(), 3u);
    EXPECT_EQ(pool.FreeCount<Unseen>(), 0u) << "a type without a reside count is emptied";
    // Ids 0 to 13 went back in order. Trimming 14 to 10 drops 0 to 3, so 4 is now at the front.
    EXPECT_EQ(pool.Dequeue<Request>()->id, 4) << "the four oldest were dropped";
}
