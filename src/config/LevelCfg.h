#pragma once
// A level: a row of "关卡配置表". The level does not lay out its road; it says how many segments of
// each difficulty to draw (SmallRoadList) and how much gold to put on the obstacles (GoldAssignList).

#include <vector>

#include "config/BaseCfg.h"

// Draw RandomAmount segments from the range of difficulty Difficulty.
struct CurveGroupInfo {
    int Difficulty = 0;
    int RandomAmount = 0;
};

// groupAmount obstacles each get a row of goldAmount coins starting minDistance from the obstacle.
struct GoldAssignInfo {
    int goldAmount = 0;
    int groupAmount = 0;
    float minDistance = 0.0f;
};

// What one level may ask for. A race is built, run and checked from these numbers, so a row outside
// them stops the level table like a value that does not parse. They are far above the shipped
// levels (12 to 18.5 units a second, at most 160 racers, 16 segments and 11 rows of 5 coins).
struct LevelLimits {
    static constexpr float kMinInitSpeed = 1.0f;
    static constexpr float kMaxInitSpeed = 100.0f;
    static constexpr int kMaxAiAmount = 1000;
    // Segments drawn for the whole race (the sum over "SmallRoadList"); a race is at most this many
    // segments of 200 units long, and the gate and the finish lie on it.
    static constexpr int kMaxSegments = 200;
    static constexpr float kMaxDistance = 200.0f * kMaxSegments;
    static constexpr int kMaxCoinsPerRow = 50;
    // Rows of coins for the whole race (the sum over "GoldAssignList").
    static constexpr int kMaxGoldRows = 1000;
    // A row of coins starts at most one segment from its obstacle.
    static constexpr float kMaxGoldDistance = 200.0f;
};

class LevelCfg : public BaseCfg {
public:
    // The player's base running speed, units per second.
    float InitSpeed = 0.0f;
    // Computer racers; ranks run from 1 to AiAmount + 1.
    int AiAmount = 0;
    // Percentages of racers starting faster than the player, as fast, and slower.
    std::vector<int> AiSpeedRandomList;
    // Distance of the goal gate.
    float DoorPos = 0.0f;
    // Finish distance.
    float EndPoint = 0.0f;
    // In order: the first two segments drawn for the first group open and close the race.
    std::vector<CurveGroupInfo> SmallRoadList;
    std::vector<GoldAssignInfo> GoldAssignList;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};
