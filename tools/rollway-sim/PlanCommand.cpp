// plan --level N: {"level":N,"segments":[...],"bends":[[left,up],...],"gold":[{...},...]}, the gold
// in the order it was bound.
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SimCommands.h"
#include "config/CfgMgr.h"
#include "config/CfgRead.h"
#include "engine/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "track/RoadMgr.h"

namespace {

// The shortest text of a float, read back as a double: 0.7f comes out as 0.7, not 0.699999988.
double Shortest(float value) {
    // fmt writes the fewest digits that still identify the float, so reading them back gives the
    // double nearest that short text.
    return std::stod(fmt::format("{}", value));
}

} // namespace

// Returns 2 for a bad argument, 1 when the tables or the track fail to load, and 0 once the plan
// is printed. Level 1 is planned when no level is given, and a repeated --level overrides the
// earlier one.
int PlanCommand(const std::vector<std::string>& args) {
    int level = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --level at the very end has no value to read, so it falls through to the unknown
        // argument branch.
        if (args[i] == "--level" && i + 1 < args.size()) {
            try {
                level = CfgRead::ParseInt(args[++i]);
            } catch (const CfgError&) {
                std::fprintf(stderr, "plan: --level needs a whole number, not %s\n", args[i].c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "plan: unknown argument %s\n", args[i].c_str());
            return 2;
        }
    }

    engine::Engine engine;
    const auto* cfg = engine::Node::Create("CfgMgr")->AddComponent<CfgMgr>();
    if (cfg->IsLoadFailed()) {
        return 1;
    }
    auto* road = engine::Node::Create("RoadMgr")->AddComponent<RoadMgr>();
    // The level has to be set before LoadRoadCfg, and the lists below are read only after that
    // call has succeeded.
    road->level = level;
    if (!road->LoadRoadCfg()) {
        return 1;
    }

    engine::Json plan = engine::Json::object();
    plan["level"] = level;
    plan["segments"] = road->allCurvesIdList;
    // Created up front so that a level without bends prints [] instead of lacking the key.
    plan["bends"] = engine::Json::array();
    for (const CurveRotateInfo& bend : road->allCurvesRotateList) {
        plan["bends"].push_back({Shortest(bend.curveLeftSize), Shortest(bend.curveUpSize)});
    }
    plan["gold"] = engine::Json::array();
    for (const auto& [cube, gold] : road->cubeGoldInfoDic) {
        plan["gold"].push_back({{"position", cube.position},
                                {"segment", cube.curveId},
                                {"row", cube.cubeId},
                                {"goldAmount", gold.goldAmount},
                                {"minDistance", Shortest(gold.minDistance)}});
    }
    // Printed in one piece at the end, so a run that fails earlier puts no partial JSON on stdout.
    std::printf("%s\n", plan.dump().c_str());
    return 0;
}
