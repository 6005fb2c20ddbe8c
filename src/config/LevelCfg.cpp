/*
 * Reads one level row and checks its numbers against LevelLimits before they are stored. A number
 * out of range throws CfgError, while a wrong speed split or too few easy segments is only logged
 * and the row is kept. The two list columns are texts of groups, parsed inside CfgRead::WithKey
 * under their column's name, with a running total that limits the whole list as well as each
 * entry.
 */
#include "config/LevelCfg.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>

#include "engine/Json.h"
#include "engine/Log.h"

namespace {

// Returns the value unchanged when it lies from low to high, both ends included. The test is
// negated so that a NaN, which fails every comparison, is refused too.
template <class T> T InRange(std::string_view key, T value, T low, T high) {
    if (!(value >= low && value <= high)) {
        throw CfgError(fmt::format("\"{}\": {} is outside {} to {}", key, value, low, high));
    }
    return value;
}

} // namespace

void LevelCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    using L = LevelLimits;
    InitSpeed = InRange("InitSpeed", CfgRead::Float(data, "InitSpeed"), L::kMinInitSpeed, L::kMaxInitSpeed);
    AiAmount = InRange("AiAmount", CfgRead::Int(data, "AiAmount"), 0, L::kMaxAiAmount);

    const std::string& speeds = CfgRead::String(data, "AiSpeedRandomList");
    AiSpeedRandomList = CfgRead::WithKey("AiSpeedRandomList", [&] { return CfgRead::IntList(speeds); });
    // Summed as long long, so large entries cannot overflow an int on the way to the comparison
    // with 100.
    const long long speedSum = std::accumulate(AiSpeedRandomList.begin(), AiSpeedRandomList.end(), 0LL);
    if (speedSum != 100 || AiSpeedRandomList.size() != 3) {
        engine::Log::Error("错误：AI速度占比之和不是100,或配比个数不是3！");
    }

    DoorPos = InRange("DoorPos", CfgRead::Float(data, "DoorPos"), 0.0f, L::kMaxDistance);
    EndPoint = InRange("EndPoint", CfgRead::Float(data, "EndPoint"), 0.0f, L::kMaxDistance);

    const std::string& groups = CfgRead::String(data, "SmallRoadList");
    SmallRoadList = CfgRead::WithKey("SmallRoadList", [&] {
        std::vector<CurveGroupInfo> list;
        int segments = 0;
        for (const auto& group : CfgRead::GroupList(groups, 2)) {
            const int difficulty = CfgRead::ParseInt(group[0]);
            const int amount = InRange("RandomAmount", CfgRead::ParseInt(group[1]), 0, L::kMaxSegments);
            // The total is checked after each group: 150 and then 60 are both allowed alone, but
            // the second brings the total to 210 and throws. Both operands are at most 200 here,
            // so the addition cannot overflow.
            segments = InRange("segments in all", segments + amount, 0, L::kMaxSegments);
            list.push_back({difficulty, amount});
        }
        return list;
    });
    // Finds the first group of difficulty 1, wherever it stands in the list; later groups of the
    // same difficulty are not added to it.
    const auto easy = std::find_if(SmallRoadList.begin(), SmallRoadList.end(),
                                   [](const CurveGroupInfo& g) { return g.Difficulty == 1; });
    if (easy == SmallRoadList.end() || easy->RandomAmount < 2) {
        engine::Log::Error("错误：难度系数为1的路段数量不能小于2！");
    }

    const std::string& gold = CfgRead::String(data, "GoldAssignList");
    GoldAssignList = CfgRead::WithKey("GoldAssignList", [&] {
        std::vector<GoldAssignInfo> list;
        int rows = 0;
        for (const auto& entry : CfgRead::GroupList(gold, 3)) {
            const int coins = InRange("goldAmount", CfgRead::ParseInt(entry[0]), 0, L::kMaxCoinsPerRow);
            const int amount = InRange("groupAmount", CfgRead::ParseInt(entry[1]), 0, L::kMaxGoldRows);
            rows = InRange("rows in all", rows + amount, 0, L::kMaxGoldRows);
            // The distance may be negative, unlike the two counts before it, down to -200.
            const float distance = InRange("minDistance", CfgRead::ParseFloat(entry[2]), -L::kMaxGoldDistance,
                                           L::kMaxGoldDistance);
            list.push_back({coins, amount, distance});
        }
        return list;
    });
}
