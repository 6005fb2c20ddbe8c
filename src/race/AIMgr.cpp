/*
 * Init sets the race going: it probes the lanes, creates the first racers, works out the spacing
 * for the others, then starts the ranking routine. From there Update creates racers by the
 * player's progress, and SortBalls ranks whatever sortBallItemList holds. Both depend on
 * remainingAiAmount, which CreateAi lowers: Update stops creating at zero, and the ranking adds it
 * to each place. CreateAi draws its lane from randomPlaceXList, so GetAiPlaceX has to run before
 * the first racer is made.
 */
#include "race/AIMgr.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "profile/UserManager.h"
#include "race/BallAI.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/SortNumItem.h"
#include "track/RoadMgr.h"

engine::Handle<AIMgr> AIMgr::Ins;

void AIMgr::Awake() {
    Ins = this;
}

void AIMgr::OnDestroy() {
    // A newer instance may already have taken Ins over; its registration must survive this one's
    // end.
    if (Ins.Get() == this) {
        Ins = nullptr;
    }
}

float AIMgr::PlayerZ() {
    if (GameMgr::Ins && GameMgr::Ins->player) {
        return GameMgr::Ins->player->Distance();
    }
    return 0.0f;
}

void AIMgr::Init(int allAiAmount, float roadLength) {
    if (GameMgr::Ins && GameMgr::Ins->player) {
        sortBallItemList.emplace_back(GameMgr::Ins->player->sortItem);
    }
    totalAiAmount = remainingAiAmount = allAiAmount;
    lastPlayerPosZ = PlayerZ();
    CreateAtStart(lastPlayerPosZ);
    if (remainingAiAmount > 0) {
        // The stretch that is left is shared among the racers still to come. With 100 racers on a
        // road of 1290, 5 are made at the start and (1290 - 280 - 60) / 95 gives one more for each
        // 10 the player advances.
        perAiLength =
            (roadLength - endRandomMinusDisCfg - beginRandomDis) / static_cast<float>(remainingAiAmount);
    }
    // SortBalls tests this flag before its first pass, so it is set before the routine starts.
    isStartRun = true;
    sortBallsNumCor = StartRoutine(SortBalls());
}

void AIMgr::GetAiPlaceX(float playerPosZ) {
    randomPlaceXList.clear();
    const uint32_t mask = engine::Layers::Mask({"CubeCell"});
    for (int x = -2; x <= 2; ++x) {
        const glm::vec3 origin(static_cast<float>(x), 0.5f, playerPosZ);
        if (engine::Node* marker = aiRayOriginTrans.Get()) {
            marker->SetPosition(origin);
        }
        // A lane counts as free when nothing on the CubeCell layer lies within 20 ahead at height
        // 0.5.
        if (!engine::Physics::Raycast(origin, {0.0f, 0.0f, 1.0f}, 20.0f, mask)) {
            randomPlaceXList.push_back(x);
        }
    }
    if (randomPlaceXList.empty()) {
        engine::Log::Error("异常");
        // No lane is free: rather than draw from nothing, every lane is used.
        randomPlaceXList = {-2, -1, 0, 1, 2};
    }
}

void AIMgr::CreateAtStart(float playerPosZ) {
    GetAiPlaceX(playerPosZ);
    // At the default share of 0.05, 200 racers give 10 at the start, 40 give 2 raised to 5, and a
    // field of 3 gives 3.
    int n = std::max(5, static_cast<int>(initAiPercentCfg * static_cast<float>(totalAiAmount)));
    // A small field is created whole at the start; the count still to come never goes below zero.
    n = std::min(n, totalAiAmount);
    for (int i = 0; i < n; ++i) {
        CreateAi(true, 0.0f);
    }
}

BallAI* AIMgr::CreateAi(bool atStart, float z) {
    ++aiCreateNum;
    --remainingAiAmount;
    engine::Node* ball = engine::Instantiate(aiTemplate, aiRoot.Get());
    ball->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ball->SetLocalScale(glm::vec3(1.0f));
    ball->SetActive(true);
    BallAI* ai = ball->GetComponent<BallAI>();
    if (ai == nullptr) {
        engine::Log::Error("AI template without a BallAI");
        return nullptr;
    }
    engine::Random& rnd = engine::Random::Global();
    const int x =
        randomPlaceXList[static_cast<size_t>(rnd.Range(0, static_cast<int>(randomPlaceXList.size())))];
    const float posZ = atStart ? rnd.Range(3.0f, 15.0f) : z;
    ai->Show(aiCreateNum, {static_cast<float>(x), 0.35f, posZ}, GetAiInitSpeed());
    ballAiDic[aiCreateNum] = ai;
    sortBallItemList.emplace_back(ai->sortItem);
    return ai;
}

float AIMgr::GetAiInitSpeed() const {
    float s = 12.0f;
    if (GameMgr::Ins && GameMgr::Ins->player) {
        const PlayerBall& player = *GameMgr::Ins->player;
        // A player that is barely moving, as before the start, would give racers almost no speed,
        // so the base speed stands in.
        s = player.curRunSpeed < 1.0f ? player.baseRunSpeed : player.curRunSpeed;
    }
    const int p = engine::Random::Global().Range(0, 100);
    std::vector<int> mix;
    if (RoadMgr::Ins && RoadMgr::Ins->roadCfg) {
        mix = RoadMgr::Ins->roadCfg->AiSpeedRandomList;
    }
    if (mix.size() < 2) {
        return s; // the table check reports a level without its speed mix
    }
    // The first two entries are percentages and the slow group gets the remainder: with 30 and 50,
    // a draw of 0 to 29 is fast, 30 to 79 matches the player and 80 to 99 is slow.
    if (p < mix[0]) {
        return s * 1.15f;
    }
    if (p < mix[0] + mix[1]) {
        return s;
    }
    return s * 0.85f;
}

void AIMgr::Update() {
    if (!isStartRun || remainingAiAmount <= 0) {
        return;
    }
    const float z = PlayerZ();
    // Distance is measured from the last creation, and at most one racer is added per frame.
    if (z - lastPlayerPosZ > perAiLength) {
        CreateAi(false, z + beginRandomDis);
        lastPlayerPosZ = z;
    }
}

// Marks the racer dead and leaves the effect under aiDieRoot, not under the racer, so destroying
// the racer does not take it along. The lists are left to DestroyAI.
void AIMgr::DieAI(BallAI& aiItem) {
    aiItem.SetDie();
    engine::Node* root = aiDieRoot.Get();
    const engine::Node* pos = aiItem.posTrans.Get();
    if (root != nullptr && pos != nullptr && aiDieEffect.build) {
        const glm::vec3 p = pos->position();
        engine::Node* fx = engine::Instantiate(aiDieEffect, root);
        fx->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        fx->SetLocalScale(glm::vec3(1.0f));
        fx->SetPosition({p.x, 0.01f, p.z - 0.55f});
        fx->SetActive(true);
    }
}

void AIMgr::DestroyAI(int createNum, BallAI& aiItem) {
    // createNum must be the number CreateAi filed this racer under.
    ballAiDic.erase(createNum);
    const SortNumItem* marker = aiItem.sortItem.Get();
    std::erase_if(sortBallItemList,
                  [marker](const engine::Handle<SortNumItem>& h) { return h.Get() == marker; });
    engine::Destroy(&aiItem.node());
}

void AIMgr::SortBallsOnce() {
    // Handles of destroyed racers go first, because the comparison below dereferences both sides.
    std::erase_if(sortBallItemList, [](const engine::Handle<SortNumItem>& h) { return !h; });
    // Equal distances keep their previous order, so racers level with each other do not swap ranks
    // between passes.
    std::stable_sort(sortBallItemList.begin(), sortBallItemList.end(),
                     [](const engine::Handle<SortNumItem>& a, const engine::Handle<SortNumItem>& b) {
                         return a->PosZ() > b->PosZ();
                     });
    for (size_t i = 0; i < sortBallItemList.size(); ++i) {
        // With 95 racers still to come, the leader on the road is ranked 0 + 95 + 1 = 96.
        const int rank = static_cast<int>(i) + remainingAiAmount + 1;
        SortNumItem& item = *sortBallItemList[i];
        if (BallAI* ai = item.ballAi.Get()) {
            ai->UpdateShowSortNum(rank);
        } else if (item.player && UserManager::Ins != nullptr) {
            UserManager::Ins->ChangeGameRank(rank);
        }
    }
}

engine::Routine AIMgr::SortBalls() {
    while (isStartRun) {
        SortBallsOnce();
        co_await engine::Wait(0.5f);
    }
}
