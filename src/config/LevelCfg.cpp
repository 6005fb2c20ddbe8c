#include "config/LevelCfg.h"

#include <algorithm>
#include <numeric>

#include "platform/Json.h"
#include "platform/Log.h"

void LevelCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    InitSpeed = CfgRead::Float(data, "InitSpeed");
    AiAmount = CfgRead::Int(data, "AiAmount");

    const std::string& speeds = CfgRead::String(data, "AiSpeedRandomList");
    AiSpeedRandomList = CfgRead::WithKey("AiSpeedRandomList", [&] { return CfgRead::IntList(speeds); });
    const long long speedSum = std::accumulate(AiSpeedRandomList.begin(), AiSpeedRandomList.end(), 0LL);
    if (speedSum != 100 || AiSpeedRandomList.size() != 3) {
        engine::Log::Error("错误：AI速度占比之和不是100,或配比个数不是3！");
    }

    DoorPos = CfgRead::Float(data, "DoorPos");
    EndPoint = CfgRead::Float(data, "EndPoint");

    const std::string& groups = CfgRead::String(data, "SmallRoadList");
    SmallRoadList = CfgRead::WithKey("SmallRoadList", [&] {
        std::vector<CurveGroupInfo> list;
        for (const auto& group : CfgRead::GroupList(groups, 2)) {
            list.push_back({CfgRead::ParseInt(group[0]), CfgRead::ParseInt(group[1])});
        }
        return list;
    });
    const auto easy = std::find_if(SmallRoadList.begin(), SmallRoadList.end(),
                                   [](const CurveGroupInfo& g) { return g.Difficulty == 1; });
    if (easy == SmallRoadList.end() || easy->RandomAmount < 2) {
        engine::Log::Error("错误：难度系数为1的路段数量不能小于2！");
    }

    const std::string& gold = CfgRead::String(data, "GoldAssignList");
    GoldAssignList = CfgRead::WithKey("GoldAssignList", [&] {
        std::vector<GoldAssignInfo> list;
        for (const auto& entry : CfgRead::GroupList(gold, 3)) {
            list.push_back(
                {CfgRead::ParseInt(entry[0]), CfgRead::ParseInt(entry[1]), CfgRead::ParseFloat(entry[2])});
        }
        return list;
    });
}
