// The scenery around the road: each theme's ground and blocks of props, laid out from the player's
// distance, streamed along with the road, and cleared when the theme changes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "track/ThemeScenery.h"

namespace {

using tracktest::TrackFixture;

// Themes 1–4 have a ground and two kinds of block, each tagged with its theme and name; theme 5
// has no scenery at all.
constexpr int kWithScenery = 4;

class ThemeSceneryTest : public TrackFixture {
protected:
    ThemeSceneryTest() {
        for (int skin = 1; skin <= kWithScenery; ++skin) {
            for (const std::string name : {"Ground", "Block0", "Block1"}) {
                const std::string path = fmt::format("Game/Scenery/{}/{}", skin, name);
                engine::Templates::Register(path, [path](engine::Node& root) { root.SetTag(path); });
            }
        }
        scenery = engine::Node::Create("Scenery", &road->node())->AddComponent<ThemeScenery>();
        scenery->root = engine::Node::Create("SceneryRoot", &scenery->node());
        road->scenery = scenery;
    }

    std::vector<float> BlockStarts() const {
        std::vector<float> zs;
        for (const auto& block : scenery->blocks()) {
            zs.push_back(block->localPosition().z);
        }
        std::sort(zs.begin(), zs.end());
        return zs;
    }

    ThemeScenery* scenery = nullptr;
};

TEST_F(ThemeSceneryTest, EveryThemeLaysOutItsGroundAndItsBlocksEndToEndFromThePlayer) {
    ASSERT_TRUE(road->StartLevel(4, 1, 101, 101));
    for (int skin = 1; skin <= kWithScenery; ++skin) {
        SCOPED_TRACE(skin);
        if (skin > 1) {
            road->ChangeRoadSkin(skin);
        }
        ASSERT_NE(scenery->ground(), nullptr);
        EXPECT_EQ(scenery->ground()->tag(), fmt::format("Game/Scenery/{}/Ground", skin));
        EXPECT_EQ(scenery->ground()->localPosition(), glm::vec3(0.0f));
        ASSERT_EQ(scenery->blocks().size(), 6u);
        for (size_t i = 0; i < scenery->blocks().size(); ++i) {
            const engine::Node* block = scenery->blocks()[i].Get();
            EXPECT_EQ(block->tag(), fmt::format("Game/Scenery/{}/Block{}", skin, i % 2));
            EXPECT_EQ(block->localPosition(), glm::vec3(0.0f, 0.0f, 40.0f * static_cast<float>(i)));
            EXPECT_EQ(block->parent(), scenery->root.Get());
        }
        // Nothing else is left under the root.
        EXPECT_EQ(scenery->root->ChildCount(), 7);
    }
}

TEST_F(ThemeSceneryTest, BlocksStreamWithTheRoadOneAFrameAndTheGroundStaysUnderThePlayer) {
    ASSERT_TRUE(road->StartLevel(4, 4, 101, 101));
    EXPECT_EQ(BlockStarts(), (std::vector<float>{0, 40, 80, 120, 160, 200}));
    // A block moves once the player is more than 30 past its end: the first at 70 + a step.
    StepAt(70.0f);
    EXPECT_EQ(BlockStarts().front(), 0.0f);
    StepAt(70.5f);
    EXPECT_EQ(BlockStarts(), (std::vector<float>{40, 80, 120, 160, 200, 240}));

    std::vector<float> before = BlockStarts();
    for (float d = 70.5f; d <= 2000.0f; d += 1.5f) {
        StepAt(d);
        const std::vector<float> now = BlockStarts();
        int moved = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            moved += std::find(before.begin(), before.end(), now[i]) == before.end() ? 1 : 0;
        }
        ASSERT_LE(moved, 1) << "at " << d;
        before = now;
        // End to end, from at most 30 + a step behind the player to 160 or more ahead.
        for (size_t i = 1; i < now.size(); ++i) {
            ASSERT_FLOAT_EQ(now[i] - now[i - 1], 40.0f);
        }
        ASSERT_GE(now.front() + 40.0f, d - 31.5f) << "at " << d;
        ASSERT_GE(now.back() + 40.0f, d + 160.0f) << "at " << d;
        ASSERT_FLOAT_EQ(scenery->ground()->localPosition().z, std::floor(d / 20.0f) * 20.0f);
    }
}

TEST_F(ThemeSceneryTest, AThemeChangeClearsTheOldSceneryAtOnceAndAThemeWithoutAnyHasNone) {
    ASSERT_TRUE(road->StartLevel(4, 1, 101, 101));
    for (float d = 0.0f; d <= 300.0f; d += 2.0f) {
        StepAt(d);
    }
    road->ChangeRoadSkin(2);
    ASSERT_EQ(scenery->root->ChildCount(), 7);
    for (int i = 0; i < scenery->root->ChildCount(); ++i) {
        EXPECT_EQ(scenery->root->GetChild(i)->tag().rfind("Game/Scenery/2/", 0), 0u);
    }
    // Laid out again from the player's distance.
    EXPECT_EQ(BlockStarts().front(), 280.0f);
    EXPECT_FLOAT_EQ(scenery->ground()->localPosition().z, 300.0f);

    road->ChangeRoadSkin(5);
    EXPECT_EQ(scenery->root->ChildCount(), 0);
    EXPECT_EQ(scenery->ground(), nullptr);
    EXPECT_TRUE(scenery->blocks().empty());
    StepAt(310.0f);
    EXPECT_EQ(scenery->root->ChildCount(), 0);
}

} // namespace
