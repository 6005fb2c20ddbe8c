#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/ranges.h>

#include "RaceWorld.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "race/BallAI.h"
#include "race/PlayerBallModel.h"
#include "race/SortNumItem.h"

namespace racetest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AIRacersTest : public RaceWorld {
protected:
    // Starts a race with this many racers; the player waits until Go. Ranks are collected from
    // after StartRace, and the short run lets the first ranking arrive.
    void Begin(int aiAmount, const std::string& endPoint = "540.0") {
        UseOpenRoad(aiAmount, endPoint);
        StartRace();
        ranks.clear();
        rankConn = hub->OnChangeGameRankEvent.Connect([this](int r) { ranks.push_back(r); });
        Run(0.2);
    }
    // A racer of the scene's template at (x, z) with this speed, outside the manager's counts.
    BallAI* Racer(float x, float z, float speed) {
        engine::Node* n = engine::Instantiate(AIMgr::Ins->aiTemplate, AIMgr::Ins->aiRoot.Get());
        auto* ai = n->GetComponent<BallAI>();
        ai->Show(900 + static_cast<int>(AIMgr::Ins->ballAiDic.size()), {x, 0.35f, z}, speed);
        return ai;
    }
    float AiX(BallAI* ai) const { return ai->posTrans->position().x; }
    float AiZ(BallAI* ai) const { return ai->posTrans->position().z; }

    std::vector<int> ranks;
    // Held as a member because the listener writes to ranks for as long as the test runs.
    engine::Connection rankConn;
};

TEST_F(AIRacersTest, TheStartBatchIsAShareOfTheFieldButAtLeastFiveAndNeverMoreThanTheField) {
    struct Case {
        int amount;
        int atStart;
    };
    // The cases cover the minimum, the share and the cap: 50 gives the minimum of 5, 200 gives 10,
    // and a field of 3 puts all 3 on the road with none left to come.
    for (const Case c : {Case{50, 5}, Case{200, 10}, Case{3, 3}}) {
        SCOPED_TRACE(c.amount);
        auto* ai = engine::Node::Create("AI", nullptr)->AddComponent<AIMgr>();
        // No race has been started in this test, so there may be no manager to borrow a template
        // from.
        ai->aiTemplate = AIMgr::Ins ? AIMgr::Ins->aiTemplate : engine::Template{};
        ai->Init(c.amount, 1540.0f);
        EXPECT_EQ(ai->aiCreateNum, c.atStart);
        EXPECT_EQ(ai->remainingAiAmount, c.amount - c.atStart);
        engine::Destroy(&ai->node());
        engine.Step(kFrame);
    }
}

TEST_F(AIRacersTest, LaterRacersAppearAheadOfThePlayerAndLeaveTheRankAsItWas) {
    Begin(50, "1540.0");
    AIMgr& mgr = *AIMgr::Ins;
    EXPECT_EQ(mgr.aiCreateNum, 5);
    // The 45 racers still to come are spread over 1540 - 340 = 1200 units, one about every 26.7
    // units.
    EXPECT_FLOAT_EQ(mgr.perAiLength, (1540.0f - 340.0f) / 45.0f);
    for (const auto& [num, ai] : mgr.ballAiDic) {
        EXPECT_GE(AiZ(ai.Get()), 3.0f);
        EXPECT_LE(AiZ(ai.Get()), 15.0f);
    }
    // Every start racer is ahead of the waiting player: 45 to come, 5 ahead.
    ASSERT_FALSE(ranks.empty());
    EXPECT_EQ(ranks.front(), 45 + 5 + 1);

    Go();
    // Stops on the very frame in which the sixth racer is created, before it has moved far from
    // its starting place 60 units ahead of the player.
    while (mgr.aiCreateNum == 5) {
        engine.Step(kFrame);
    }
    const auto& [num, last] = *mgr.ballAiDic.rbegin();
    EXPECT_EQ(num, 6);
    EXPECT_NEAR(AiZ(last.Get()), Z() + 60.0f, 1.0f);
    EXPECT_GT(Z(), mgr.perAiLength);
    // The player's rank does not change with the spawn: one more ahead, one fewer to come.
    mgr.SortBallsOnce();
    const int after = ranks.back();
    // The rank is 44 still to come, plus the new racer, plus the player, plus those of the first
    // five still ahead. Racers not yet created count as ahead of the player.
    EXPECT_EQ(after, 44 + 1 + 1 +
                         static_cast<int>(
                             std::count_if(mgr.ballAiDic.begin(), mgr.ballAiDic.end(), [&](const auto& e) {
                                 return e.first != 6 && AiZ(e.second.Get()) > Z();
                             })));
}

TEST_F(AIRacersTest, TheSpeedMixFollowsTheLevelsPercentages) {
    Begin(0);
    // The level's configuration is shared and read-only, so the test edits a private copy. The
    // copy was created as a non-const object, which makes the const_cast legal.
    RoadMgr::Ins->roadCfg = std::make_shared<LevelCfg>(*RoadMgr::Ins->roadCfg);
    const_cast<LevelCfg&>(*RoadMgr::Ins->roadCfg).AiSpeedRandomList = {30, 40};
    for (int i = 0; i < 40; ++i) {
        // Copying the generator shows the next draw without using it up, so GetAiInitSpeed draws
        // the same number. With {30, 40}, draws 0 to 29 give 13.8, 30 to 69 give 12, and the rest
        // give 10.2.
        engine::Random next = engine::Random::Global();
        const int p = next.Range(0, 100);
        const float expected = p < 30 ? 12.0f * 1.15f : p < 70 ? 12.0f : 12.0f * 0.85f;
        EXPECT_FLOAT_EQ(AIMgr::Ins->GetAiInitSpeed(), expected) << p;
    }
    player->curRunSpeed = 0.0f; // during a bump the base speed counts
    engine::Random next = engine::Random::Global();
    const int p = next.Range(0, 100);
    EXPECT_FLOAT_EQ(AIMgr::Ins->GetAiInitSpeed(), p < 30 ? 13.8f : p < 70 ? 12.0f : 10.2f);
}

TEST_F(AIRacersTest, AnObstacleCloseAheadSendsTheRacerToTheFarSideOrAnyOtherLane) {
    Begin(0);
    Go();
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Objects are placed a few physics steps before they are needed, as the road spawns them.
        const float z = Z() + 20.0f + 30.0f * static_cast<float>(seed);
        Place("Cube1_Cell", 0.0f, z + 4.0f);
        Run(0.05);
        BallAI* ai = Racer(0.0f, z, 12.0f);
        // Seeded after the racer is made, so the lane choice takes the first draws. A first draw
        // below 5 selects lane 5; otherwise a second draw picks among the lanes other than the
        // blocked lane 3.
        engine::Random::SeedGlobal(seed);
        engine::Random next(seed);
        const int draw = next.Range(0, 10);
        const std::vector<int> others{1, 2, 4, 5};
        const int column = draw < 5 ? 5 : others[static_cast<size_t>(next.Range(0, 4))];
        engine.Step(kFrame);
        EXPECT_TRUE(ai->isChangingRoad);
        Run(0.35);
        EXPECT_FALSE(ai->isChangingRoad);
        // Lanes 1 to 5 lie at x = -2 to 2, so lane 5 is x = 2.
        EXPECT_NEAR(AiX(ai), static_cast<float>(column - 3), 1e-4f);
        engine::Destroy(&ai->node());
    }
}

TEST_F(AIRacersTest, ARampsBlockSendsTheRacerOntoTheRamp) {
    Begin(0);
    Go();
    // The wide ramp covers lanes 2 to 4 and is ridden in the middle.
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        const float z = Z() + 20.0f + 30.0f * static_cast<float>(seed);
        Place("Ramp6", 0.0f, z + 8.0f);
        Run(0.05);
        // Starts in lane 2, off the ramp's middle. Whatever the seed, it must end at x = 0, so the
        // ramp leaves nothing to the random lane choice.
        BallAI* ai = Racer(-1.0f, z, 12.0f);
        engine::Random::SeedGlobal(seed);
        Run(0.4);
        EXPECT_NEAR(AiX(ai), 0.0f, 1e-4f);
        engine::Destroy(&ai->node());
    }
}

TEST_F(AIRacersTest, OnAClearRoadARacerWeavesEvery40UnitsInTheMiddleAnd60AtTheEdges) {
    Begin(0);
    Go();
    BallAI* ai = Racer(0.0f, Z() + 10.0f, 12.0f);
    const float start = AiZ(ai);
    float changedAt = 0.0f;
    while (!ai->isChangingRoad) {
        engine.Step(kFrame);
    }
    changedAt = AiZ(ai);
    // At speed 12 a racer covers 0.2 units per frame, so the tolerance of 0.3 allows for noticing
    // the distance one frame late.
    EXPECT_NEAR(changedAt - start, 40.0f, 0.3f);
    Run(0.4);
    const int column = BallAI::GetColumn(AiX(ai));
    // The first change must be over before this loop, or it would end at once. The second distance
    // is measured from where the first change began, and depends on the lane it led to.
    while (!ai->isChangingRoad) {
        engine.Step(kFrame);
    }
    EXPECT_NEAR(AiZ(ai) - changedAt, column == 1 || column == 5 ? 60.0f : 40.0f, 0.3f);
}

TEST_F(AIRacersTest, LanesRoundToTheNearestAndTiesGoLeft) {
    struct Case {
        float x;
        int column;
    };
    // Lane centres are whole numbers, so -1.5 lies halfway between lanes 1 and 2 and goes to 1,
    // while -1.49 is already lane 2. Likewise 0.5 stays in lane 3. Positions slightly past the
    // outer lanes still give 1 and 5.
    for (const Case c : {Case{-2.1f, 1}, Case{-1.5f, 1}, Case{-1.49f, 2}, Case{0.5f, 3}, Case{2.1f, 5}}) {
        EXPECT_EQ(BallAI::GetColumn(c.x), c.column) << c.x;
    }
}

TEST_F(AIRacersTest, BadgesShowOneTwoOrThreeDigits) {
    Begin(0);
    BallAI* ai = Racer(0.0f, 50.0f, 12.0f);
    auto digit = [](const engine::Handle<engine::MeshRenderer>& r) {
        return r->material.GetTexture("_MainTex");
    };
    ai->UpdateShowSortNum(7);
    EXPECT_TRUE(ai->sort1->activeSelf());
    EXPECT_FALSE(ai->sort2->activeSelf());
    EXPECT_EQ(digit(ai->sort1_Render1), "UI/SortNum/7");
    ai->UpdateShowSortNum(42);
    EXPECT_FALSE(ai->sort1->activeSelf());
    EXPECT_TRUE(ai->sort2->activeSelf());
    EXPECT_EQ(digit(ai->sort2_Render1) + digit(ai->sort2_Render2), "UI/SortNum/4UI/SortNum/2");
    ai->UpdateShowSortNum(105);
    EXPECT_TRUE(ai->sort3->activeSelf());
    EXPECT_FALSE(ai->sort2->activeSelf());
    EXPECT_EQ(digit(ai->sort3_Render1) + digit(ai->sort3_Render2) + digit(ai->sort3_Render3),
              "UI/SortNum/1UI/SortNum/0UI/SortNum/5");
    // A fourth digit has no badge of its own; the three-digit one stays visible.
    ai->UpdateShowSortNum(1000);
    EXPECT_TRUE(ai->sort3->activeSelf());
}

// A picture of the build, as RGBA rows from the top.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    const std::uint8_t* At(float u, float v) const { // u, v in [0, 1], v from the top
        const int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

Picture ReadPicture(const std::string& path) {
    Picture p;
    const auto file = engine::Resources::Global().ResolveFile(path, {".png"});
    std::string error;
    EXPECT_TRUE(file && engine::ReadImageFile(file->string(), p.rgba, p.width, p.height, &error))
        << path << error;
    return p;
}

// The inked part of a digit picture, as fractions of its width and height: left, top, right, bottom.
glm::vec4 InkBox(const Picture& p) {
    glm::vec4 box(1.0f, 1.0f, 0.0f, 0.0f);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 +
                       3] > 32) {
                const float u = static_cast<float>(x) / static_cast<float>(p.width);
                const float v = static_cast<float>(y) / static_cast<float>(p.height);
                const float u1 = static_cast<float>(x + 1) / static_cast<float>(p.width);
                const float v1 = static_cast<float>(y + 1) / static_cast<float>(p.height);
                box = {std::min(box.x, u), std::min(box.y, v), std::max(box.z, u1), std::max(box.w, v1)};
            }
        }
    }
    return box;
}

// The badges stay readable in a crowd: none of a racer behind the player or just ahead in its way
// (over its ball and flag), none landing on a nearer one, the nearest first, and fading out with
// distance. Only the badges' renderers change.
TEST_F(AIRacersTest, RankBadgesNeitherPileUpNorCoverThePlayerAndFadeWithDistance) {
    Begin(0);
    struct Case {
        float x, dz;
        bool shown;
        const char* why;
    };
    const Case cases[] = {
        {0.0f, 1.5f, false, "just ahead in the player's way"},
        {2.0f, 1.5f, true, "alongside two lanes over"},
        {0.0f, 6.0f, true, "nearest in the player's lane"},
        {0.3f, 7.5f, false, "close behind the one at 6, nearly in its lane"},
        {-2.0f, 25.0f, true, "far, fading"},
        {1.0f, -3.0f, false, "behind the player"},
        {-1.0f, 60.0f, false, "beyond the fade"},
    };
    std::vector<BallAI*> racers;
    for (const Case& c : cases) {
        BallAI* ai = Racer(c.x, Z() + c.dz, 0.0f);
        AIMgr::Ins->ballAiDic[1000 + static_cast<int>(racers.size())] = ai;
        racers.push_back(ai);
    }
    engine.Step(kFrame);
    float nearAlpha = 0.0f;
    float farAlpha = 0.0f;
    for (size_t i = 0; i < racers.size(); ++i) {
        SCOPED_TRACE(cases[i].why);
        const auto* plate = racers[i]->sort1->Find("Plate")->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(plate->visible, cases[i].shown);
        if (cases[i].dz == 6.0f) {
            nearAlpha = plate->material.color().a;
        } else if (cases[i].dz == 25.0f) {
            farAlpha = plate->material.color().a;
        }
    }
    EXPECT_FLOAT_EQ(nearAlpha, 1.0f);
    EXPECT_GT(farAlpha, 0.2f);
    EXPECT_LT(farAlpha, 0.8f);
}

// Every rank a badge shows, 1 to 999: each digit's ink lies on the plate's blue face (not on its
// white rim or beyond), clear of its neighbours' ink, and the plate is drawn before its digits
// from every way the race camera turns (it turns with the steering, and the badges stand beside it
// in every lane), so no digit is ever hidden under its own plate.
TEST_F(AIRacersTest, EveryRankFitsItsBadgeAndItsDigitsDrawOverItsPlateHoweverTheCameraTurns) {
    Begin(0);
    BallAI* ai = Racer(0.0f, 20.0f, 12.0f);
    std::vector<Picture> pictures;
    std::vector<glm::vec4> ink;
    for (int d = 0; d <= 9; ++d) {
        pictures.push_back(ReadPicture("UI/SortNum/" + std::to_string(d)));
        ink.push_back(InkBox(pictures.back()));
    }
    std::set<std::tuple<int, int, int>> checked;
    const engine::Node* camNode = player->mainCamTrans.Get();
    ASSERT_NE(camNode, nullptr);
    const engine::Camera* camera = camNode->GetComponent<engine::Camera>();
    std::vector<std::string> faults;
    auto fault = [&faults](const std::string& text) {
        if (faults.size() < 12) {
            faults.push_back(text);
        }
    };
    for (int rank = 1; rank <= 999; ++rank) {
        ai->UpdateShowSortNum(rank);
        const int digits = rank < 10 ? 1 : rank < 100 ? 2 : 3;
        const engine::Node* badge = (digits == 1 ? ai->sort1 : digits == 2 ? ai->sort2 : ai->sort3).Get();
        ASSERT_TRUE(badge->activeSelf()) << rank;
        const engine::MeshRenderer* plate = badge->Find("Plate")->GetComponent<engine::MeshRenderer>();
        const Picture face = ReadPicture(plate->material.mainTexture());
        const glm::vec3 plateAt = plate->node().localPosition();
        const glm::vec3 plateSize = plate->node().localScale();
        float lastRight = -1e9f;
        for (int i = 0; i < digits; ++i) {
            const engine::MeshRenderer* place =
                badge->Find("Num" + std::to_string(i + 1))->GetComponent<engine::MeshRenderer>();
            const std::string texture = place->material.mainTexture();
            const int d = texture.back() - '0';
            const glm::vec3 at = place->node().localPosition();
            const glm::vec3 size = place->node().localScale();
            const float left = at.x - size.x / 2 + ink[d].x * size.x;
            const float right = at.x - size.x / 2 + ink[d].z * size.x;
            if (left < lastRight) {
                fault(fmt::format("{}: digit {} touches the one before it", rank, i + 1));
            }
            lastRight = right;
            // Each inked texel of the digit, where it lands on the plate (once per place and digit).
            if (!checked.insert({digits, i, d}).second) {
                continue;
            }
            const Picture& glyph = pictures[static_cast<size_t>(d)];
            for (int y = 0; y < glyph.height; ++y) {
                for (int x = 0; x < glyph.width; ++x) {
                    if (glyph.At((x + 0.5f) / glyph.width, (y + 0.5f) / glyph.height)[3] <= 32) {
                        continue;
                    }
                    const float px = at.x + ((x + 0.5f) / glyph.width - 0.5f) * size.x;
                    const float py = at.y + (0.5f - (y + 0.5f) / glyph.height) * size.y;
                    const std::uint8_t* c =
                        face.At((px - plateAt.x) / plateSize.x + 0.5f, 0.5f - (py - plateAt.y) / plateSize.y);
                    if (!(c[3] > 240 && c[2] > 150 && c[0] < 120)) {
                        fault(fmt::format("{}: digit {} ({}) reaches off the face at ({:.3f}, {:.3f})", rank,
                                          i + 1, d, px, py));
                        y = glyph.height;
                        break;
                    }
                }
            }
        }
    }
    // The draw order, for a three-digit badge (its outer digits stand furthest from the plate's
    // middle) in the edge lanes, with the camera turned as the steering turns it at either edge.
    ai->UpdateShowSortNum(888);
    const engine::Node* badge = ai->sort3.Get();
    for (const float lane : {-2.0f, 0.0f, 2.0f}) {
        ai->posTrans->SetPosition({lane, 0.35f, Z() + 12.0f});
        for (const float turn : {-10.5f, 0.0f, 10.5f}) {
            player->mainCamTrans->SetRotation(engine::Node::EulerToQuat({20.0f, turn, turn}));
            engine::DrawList list;
            list.Gather(engine, *camera, 0.0f);
            int plateAt = -1;
            std::vector<int> digitAt;
            for (int i = 0; i < static_cast<int>(list.blended().size()); ++i) {
                const engine::Node& n = list.blended()[static_cast<size_t>(i)].renderer->node();
                if (n.parent() == badge) {
                    (n.name() == "Plate" ? plateAt : digitAt.emplace_back()) = i;
                }
            }
            ASSERT_EQ(digitAt.size(), 3u);
            for (const int at : digitAt) {
                if (at < plateAt) {
                    fault(fmt::format("lane {}, turn {}: a digit is drawn under the plate", lane, turn));
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST_F(AIRacersTest, RacersHaltWhileThePlayerIsDownDieOnObstaclesAndLeave100Behind) {
    Begin(0);
    BallAI* ai = Racer(1.0f, 30.0f, 12.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(AiZ(ai), 30.0f); // the player has not started
    Go();
    Run(0.5);
    EXPECT_GT(AiZ(ai), 30.0f);
    player->DiePlayer();
    const float halted = AiZ(ai);
    Run(1.0);
    EXPECT_FLOAT_EQ(AiZ(ai), halted);

    // An obstacle kills a racer: hidden, still ranked where it died.
    player->isCanUpdate = true;
    player->isDie = false;
    BallAI* doomed = Racer(-2.0f, Z() + 30.0f, 12.0f);
    // Racer leaves the manager's ranking list alone, so the marker is added by hand to take part
    // in the ranking.
    AIMgr::Ins->sortBallItemList.emplace_back(doomed->sortItem);
    Place("Cube1_Cell", -2.0f, AiZ(doomed) + 0.5f);
    Run(0.3);
    EXPECT_FALSE(doomed->isCanUpdate);
    EXPECT_FALSE(doomed->node().activeSelf());
    EXPECT_EQ(AIMgr::Ins->aiDieRoot->ChildCount(), 1);

    // A slow racer far behind removes itself.
    engine::Handle<BallAI> slow = Racer(2.0f, Z() + 1.0f, 0.5f);
    engine::Handle<SortNumItem> marker = slow->sortItem;
    AIMgr::Ins->sortBallItemList.emplace_back(marker);
    Run(10.0);
    EXPECT_FALSE(slow);
    // The ranking list must hold no dead handle after the racer has gone.
    EXPECT_EQ(std::count_if(AIMgr::Ins->sortBallItemList.begin(), AIMgr::Ins->sortBallItemList.end(),
                            [](const auto& h) { return !h; }),
              0);
}

class BumpTest : public AIRacersTest {
protected:
    void SetUp() override {
        Begin(0);
        Go();
        model = player->node().GetComponentInChildren<PlayerBallModel>();
    }
    // A bump as the physics step delivers it, with the racer's collider.
    void Bump(BallAI* ai) { model->OnTriggerEnter(*ai->node().GetComponent<engine::SphereCollider>()); }
    PlayerBallModel* model = nullptr;
};

TEST_F(BumpTest, FromBehindThePlayerStopsThenRunsTenBelowItsBaseForTwoSeconds) {
    // Slower than the player, faster than the player held back, so they bump once.
    BallAI* ahead = Racer(0.0f, Z() + 3.0f, 5.0f);
    engine::LogCapture logs;
    // The player catches the slow racer up.
    while (player->curRunSpeed != 0.0f) {
        engine.Step(kFrame);
    }
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "玩家需要减速"));
    Run(0.12);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 2.0f);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "碰到AI了，减速"));
    Run(1.9);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 2.0f);
    // About 2.1 s after the stop the two seconds of slow running are over and the speed is back at
    // 12.
    Run(0.1);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.0f);
    EXPECT_EQ(player->curState, PlayerState::Normal);
    (void)ahead;
}

TEST_F(BumpTest, FromAheadThePlayerRunsAtATimeAndAThirdForTwoSeconds) {
    // The racer closes its 3 units at 40 against 12. Being hit from behind pushes the player to 12
    // * 1.3 = 15.6.
    Racer(0.0f, Z() - 3.0f, 40.0f); // catches the player up from behind
    while (player->curRunSpeed == 12.0f) {
        engine.Step(kFrame);
    }
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.0f * 1.3f);
    Run(1.9);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.0f * 1.3f);
    Run(0.15);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.0f);
}

TEST_F(BumpTest, ASecondBumpCancelsTheFirstRestoreAndABumpEndsABoostButKeepsItsBase) {
    // Standing still in another lane, it cannot reach the player, so the bumps are those called by
    // hand. It must stay less than 100 units behind until the second one, or it would remove
    // itself and leave this pointer dangling.
    BallAI* behind = Racer(2.0f, Z() - 20.0f, 0.0f);
    player->AddSpeed(true); // base 12.5
    Run(0.3);
    Bump(behind);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.5f * 1.3f);
    Run(0.3); // the boost's timeline is gone: nothing moves the speed
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.5f * 1.3f);
    Run(1.0);
    Bump(behind);
    Run(1.5); // 2.5 s after the first bump: the first restore would have come by now
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.5f * 1.3f);
    // Now 2.05 s after the second bump, whose own restore brings back the boosted base of 12.5,
    // not the original 12.
    Run(0.55);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.5f);
    EXPECT_FLOAT_EQ(player->baseRunSpeed, 12.5f);
}

} // namespace
} // namespace racetest
