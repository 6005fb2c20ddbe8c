#pragma once
// AIMgr — the race's computer racers: a few at the start and the rest one by one ahead of the
// player as it advances, none in the last stretch of the road; ranks every racer (the player
// included) by distance every 0.5 s, counting those still to come as ahead of everyone, shows
// each racer's rank on its badge and reports the player's to the hub.

#include <map>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "track/RaceRunner.h"

namespace engine {
class Node;
}
class BallAI;
class SortNumItem;

class AIMgr : public RaceRivals {
public:
    static engine::Handle<AIMgr> Ins;

    // Digit textures 0 to 9 of the rank badges.
    std::vector<std::string> sortNumTextures;
    engine::Template aiTemplate;
    engine::Handle<engine::Node> aiRoot;
    std::map<int, engine::Handle<BallAI>> ballAiDic;
    int aiCreateNum = 0;
    int totalAiAmount = 0;
    int remainingAiAmount = 0;
    float initAiPercentCfg = 0.05f;
    float beginRandomDis = 60.0f;
    float endRandomMinusDisCfg = 280.0f;
    bool isStartRun = false;
    float perAiLength = 0.0f;
    float lastPlayerPosZ = 0.0f;
    engine::Handle<engine::Node> aiRayOriginTrans;
    std::vector<int> randomPlaceXList;
    std::vector<engine::Handle<SortNumItem>> sortBallItemList;
    engine::RoutineHandle sortBallsNumCor;
    engine::Handle<engine::Node> aiDieRoot;
    engine::Template aiDieEffect;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Init(int allAiAmount, float roadLength) override;
    void DieAI(BallAI& aiItem);
    void DestroyAI(int createNum, BallAI& aiItem);

    void GetAiPlaceX(float playerPosZ);
    void CreateAtStart(float playerPosZ);
    float GetAiInitSpeed() const;
    // The ranks of the moment: the player's is reported, the racers' shown on their badges.
    void SortBallsOnce();

    static float PlayerZ();

private:
    BallAI* CreateAi(bool atStart, float z);
    engine::Routine SortBalls();
};
