/*
 * Runs a PoolManager on simulated engine time and checks when its object pools are trimmed and how
 * many free objects are left. The fixture's engine supplies the clock, and its log capture sees
 * the release message. The manager publishes itself in a static pointer until its node is
 * destroyed.
 */
#include "framework/PoolManager.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using engine::LogLevel;
using engine::Node;
using Params = std::map<std::string, std::string>;

namespace {

struct Request {
    int id = 0;
};

struct PoolManagerTest : testing::Test {
    engine::Engine engine;
    engine::LogCapture capture;
    // Members are initialised in declaration order, so the engine and the log capture exist before
    // this node is made.
    PoolManager* manager = Node::Create("PoolManager")->AddComponent<PoolManager>();

    // Steps whole quarters of a second, so game time lands exactly on the marks.
    void StepTo(double gameTime) {
        while (engine.time().time < gameTime) {
            engine.Step(0.25);
        }
    }
    void PutBackMaps(int count) {
        std::vector<std::unique_ptr<Params>> maps;
        // All objects are taken before any goes back. Returning each at once would let the pool
        // hand out the same one again, leaving one free instead of count.
        for (int i = 0; i < count; ++i) {
            maps.push_back(manager->DequeueClassObject<Params>());
        }
        for (auto& m : maps) {
            manager->EnqueueClassObject(std::move(m));
        }
    }
};

} // namespace

TEST_F(PoolManagerTest, PublishesItselfAndClearsThePublicationWhenDestroyed) {
    EXPECT_EQ(PoolManager::Pool, manager);
    EXPECT_EQ(manager->ReleaseClassObjectInterval, 300);
    engine::DestroyImmediate(&manager->node());
    EXPECT_EQ(PoolManager::Pool, nullptr);
}

TEST_F(PoolManagerTest, ReleasesOnlyOnceGameTimeIsPastTheIntervalAndLogsIt) {
    PutBackMaps(5);
    StepTo(300.0);
    EXPECT_EQ(manager->ClassObjectPool->FreeCount<Params>(), 5u) << "300 s exactly is not past";
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "释放类对象池"));

    engine.Step(0.25);
    EXPECT_EQ(manager->ClassObjectPool->FreeCount<Params>(), 3u);
    EXPECT_EQ(capture.Lines(), (std::vector<engine::LogLine>{{LogLevel::Info, "释放类对象池"}}));
    EXPECT_EQ(manager->ReleaseClassObjectNextRunTime, 300.25);

    // The next interval counts from that release.
    PutBackMaps(5);
    StepTo(600.25);
    EXPECT_EQ(manager->ClassObjectPool->FreeCount<Params>(), 5u);
    // The release at 300.25 set the mark, so 600.25 is exactly one interval later and only 600.5
    // is past it.
    engine.Step(0.25);
    EXPECT_EQ(manager->ClassObjectPool->FreeCount<Params>(), 3u);
    EXPECT_EQ(capture.Count(LogLevel::Info), 2u);
}

TEST_F(PoolManagerTest, ARegisteredResideCountHoldsForTheLivePoolAndLaterOnes) {
    PoolManager::RegisterResideCount<Request>(2);
    auto fill = [](PoolManager& pm) {
        std::vector<std::unique_ptr<Request>> requests;
        for (int i = 0; i < 4; ++i) {
            requests.push_back(pm.DequeueClassObject<Request>());
        }
        for (auto& r : requests) {
            pm.EnqueueClassObject(std::move(r));
        }
        // Trims at once instead of waiting for the interval: four free requests drop to the
        // registered two.
        pm.ReleaseClassObjectPool();
        return pm.ClassObjectPool->FreeCount<Request>();
    };
    EXPECT_EQ(fill(*manager), 2u);

    engine::DestroyImmediate(&manager->node());
    PoolManager* later = Node::Create("PoolManager")->AddComponent<PoolManager>();
    EXPECT_EQ(fill(*later), 2u);
}
