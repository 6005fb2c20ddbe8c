/*
 * Checks the loaded tables for gaps, dangling references and roads no ball can get through, and
 * collects what it finds as a list of problems. Check runs the track checks once and the word
 * checks for each language it is given, storing that language's ids. Finish then compares the
 * stored ids between languages, so it belongs after the last Check. Lanes are handled as bit masks
 * throughout, which lets obstacles be combined with a plain OR.
 */
#include "config/CfgChecker.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "config/CfgMgr.h"
#include "config/UsedWordIds.h"
#include "engine/Json.h"

namespace {

// Racers are placed where the first 20 units ahead of the start are clear.
constexpr float kStartClearDistance = 20.0f;
constexpr float kSegmentLength = 200.0f;
constexpr int kMinAiAmount = 5;

// Lane n is bit n, so lane 3 gives 8. Numbers off the road give 0, which lets callers pass
// neighbours of the edge lanes without testing them.
unsigned Lane(int lane) {
    return lane >= 1 && lane <= 5 ? 1u << lane : 0u;
}

// Both ends are included; lanes 2 to 4 give 4 + 8 + 16 = 28.
unsigned Lanes(int first, int last) {
    unsigned mask = 0;
    for (int lane = first; lane <= last; ++lane) {
        mask |= Lane(lane);
    }
    return mask;
}

// A lane and both its neighbours. A lane far off the road (a table can say any 32-bit number)
// touches none, and its neighbours are never computed.
unsigned Around(int lane) {
    // Lanes 0 and 6 lie just off the road but still touch it: 0 closes lane 1 and 6 closes lane 5.
    // The range test also keeps lane - 1 and lane + 1 from overflowing.
    return lane < 0 || lane > 6 ? 0u : Lanes(lane - 1, lane + 1);
}

// Bits 1 to 5, matching Lane; bit 0 is not used.
constexpr unsigned kAllLanes = 0b111110;

template <class T> std::set<int> IdsOf(const CfgTable<T>& table) {
    std::set<int> ids;
    for (const auto& [id, row] : table) {
        ids.insert(id);
    }
    return ids;
}

} // namespace

// Keeps the order of discovery and drops exact repeats, as when one level lists the same empty
// difficulty twice.
void CfgChecker::Add(CfgProblem problem) {
    // The set takes a copy, so the original can still be moved into the list.
    if (known_.insert(problem).second) {
        problems_.push_back(std::move(problem));
    }
}

std::string CfgChecker::ReportJson() const {
    engine::Json report = engine::Json::object();
    report["ok"] = problems_.empty();
    report["problems"] = engine::Json::array();
    for (const CfgProblem& problem : problems_) {
        report["problems"].push_back(
            {{"file", problem.file}, {"row", problem.row}, {"problem", problem.problem}});
    }
    // The replace handler substitutes invalid UTF-8 from a table; the default handler would throw
    // and lose the report.
    return report.dump(2, ' ', false, engine::Json::error_handler_t::replace);
}

// Returns the mask of lanes an object blocks. Some types use the row's lane, while others have a
// fixed place and ignore it.
unsigned CfgChecker::LanesClosed(ObjType type, int lane, bool isMove) {
    switch (type) {
    case ObjType::Cube1_Cell:
        // A mover sweeps the whole road.
        return isMove && (lane == 1 || lane == 5) ? kAllLanes : Lane(lane);
    case ObjType::Cube2_Cell:
    case ObjType::Cube3_1Cell:
        return Lane(lane);
    case ObjType::Cube4_1Left:
    case ObjType::Cube5_1Left:
        return Lane(1);
    case ObjType::Cube4_1Right:
    case ObjType::Cube5_1Right:
        return Lane(5);
    case ObjType::Cube3_2Left:
    case ObjType::Cube4_2Left:
    case ObjType::Cube5_2Left:
        return Lanes(1, 2);
    case ObjType::Cube3_2Right:
    case ObjType::Cube4_2Right:
    case ObjType::Cube5_2Right:
        return Lanes(4, 5);
    case ObjType::Cube4_3Cell:
    case ObjType::F_Cell:
    case ObjType::H_Cell:
    case ObjType::K_Cell:
        return Around(lane);
    case ObjType::Cube7_Lock:
        // Lane 1 stays open here, and lane 5 in the mirrored case below.
        return Lanes(2, 5);
    case ObjType::Cube11_Lock:
        return Lanes(1, 4);
    case ObjType::M_Lock:
        return Lane(1) | Lane(5);
    case ObjType::W_Lock:
        return Lane(2) | Lane(4);
    case ObjType::Man_Cell:
        // In an edge lane it covers that lane and its inner neighbour; in lane 3 it covers 2, 3
        // and 4.
        return lane == 1 ? Lanes(1, 2) : lane == 5 ? Lanes(4, 5) : Around(lane);
    case ObjType::Ramp1:
    case ObjType::Ramp2:
    case ObjType::Ramp3:
    case ObjType::Ramp4:
    case ObjType::Ramp5:
        // Relies on Ramp1 to Ramp5 having consecutive enum values: Ramp3 gives 3 - 1 + 1 = lane 3
        // when Ramp1 is 1.
        return Lane(static_cast<int>(type) - static_cast<int>(ObjType::Ramp1) + 1);
    case ObjType::Ramp6:
        return Lanes(2, 4);
    case ObjType::Speed_Cell:
        return 0; // rides over, stops nobody
    }
    // A type with no case above closes nothing.
    return 0;
}

// The time an exponential approach at rate moveSmoothH needs to shrink a distance of lanes + clear
// down to clear. With a clearance of 0.5 and a rate of 5, two lanes take ln(2.5 / 0.5) / 5, about
// 0.32 s, and four lanes about 0.44 s. Both values must be above zero.
float CfgChecker::LaneChangeSeconds(int lanes, const BallSteering& ball) {
    if (lanes <= 0) {
        return 0.0f;
    }
    const float clear = ball.laneClearance;
    return std::log((static_cast<float>(lanes) + clear) / clear) / ball.moveSmoothH;
}

namespace {

// Turns a mask into text for messages: bits 1, 2 and 4 become "1,2,4".
std::string LaneList(unsigned lanes) {
    std::string text;
    for (int lane = 1; lane <= 5; ++lane) {
        if ((lanes & Lane(lane)) != 0) {
            text += (text.empty() ? "" : ",") + std::to_string(lane);
        }
    }
    return text.empty() ? "none" : text;
}

} // namespace

// Walks the road line by line, keeping the set of lanes a ball can be in. Returns the first row of
// the line where that set becomes empty, with the reason, or row 0 when the segment can be passed.
std::pair<int, std::string> CfgChecker::FindImpasse(const CurveObjTable& rows, float speed,
                                                    const BallSteering& ball) {
    // Lines of objects across the road: rows nearer each other than a ball's length touch it together.
    struct Line {
        float first = 0.0f;
        float last = 0.0f;
        unsigned closed = 0;
        // The row that opened the line; problems are reported against it.
        int row = 0;
    };
    std::vector<std::shared_ptr<const CurveObjCfg>> sorted;
    for (const auto& [id, row] : rows) {
        // Moving Cube1_Cell rows are left out, so they count as passable here, unlike in the start
        // area check.
        const bool dodged = row->objType == ObjType::Cube1_Cell && row->IsMove;
        if (IsCubeObjType(row->objType) && !dodged) {
            sorted.push_back(row);
        }
    }
    // The merging below compares each row with the one before it, so it needs ascending distance,
    // which id order does not promise.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->X_Distance < b->X_Distance; });
    std::vector<Line> lines;
    for (const auto& row : sorted) {
        const unsigned closed = LanesClosed(row->objType, row->Y_Cell, false);
        // Compared with the line's last row, so close rows chain: with a reach of 0.5, rows at 10,
        // 10.8 and 11.6 form one line from 10 to 11.6. Their closed lanes add up.
        if (!lines.empty() && row->X_Distance - lines.back().last < 2.0f * ball.reach) {
            lines.back().last = row->X_Distance;
            lines.back().closed |= closed;
        } else {
            lines.push_back({row->X_Distance, row->X_Distance, closed, row->id});
        }
    }
    // The ball may start in any lane.
    unsigned reachable = kAllLanes;
    const Line* before = nullptr;
    for (const Line& line : lines) {
        const unsigned open = kAllLanes & ~line.closed;
        // Time to steer between the end of the line before and the start of this one.
        const float gap = before != nullptr ? (line.first - ball.reach) - (before->last + ball.reach) : 1e9f;
        // A negative gap counts as no time, which still lets the ball keep its lane. The floor on
        // speed avoids dividing by zero.
        const float seconds = std::max(0.0f, gap) / std::max(speed, 0.01f);
        unsigned next = 0;
        for (int to = 1; to <= 5; ++to) {
            // An open lane is reachable if any lane held at the previous line is near enough in
            // time. The loop ends early for closed lanes and those already found.
            for (int from = 1; from <= 5 && (open & Lane(to)) != 0 && (next & Lane(to)) == 0; ++from) {
                if ((reachable & Lane(from)) != 0 &&
                    LaneChangeSeconds(std::abs(to - from), ball) <= seconds) {
                    next |= Lane(to);
                }
            }
        }
        // If only lane 1 is open at one line and only lane 5 at the next, with 0.3 s between them,
        // a four-lane change of 0.44 s fails and this is reported.
        if (next == 0) {
            std::string problem =
                open == 0
                    ? fmt::format("the line at {} closes every lane", line.first)
                    : fmt::format(
                          "a ball at {} units a second cannot get from the line at {} (open: lanes {}) "
                          "to the line at {} (open: lanes {}) in {:.2f} s",
                          speed, before->first, LaneList(reachable), line.first, LaneList(open), seconds);
            return {line.row, std::move(problem)};
        }
        reachable = next;
        before = &line;
    }
    return {0, {}};
}

void CfgChecker::Check(const CfgMgr& cfg, LocalLanguage lan) {
    // The track tables are checked on the first call only, so the configuration passed then
    // decides their result.
    if (!trackChecked_) {
        trackChecked_ = true;
        CheckTrack(cfg);
    }
    CheckWords(cfg, lan);
}

void CfgChecker::CheckTrack(const CfgMgr& cfg) {
    const std::string bendPath = CfgMgr::GetCfgPath(false, "路段弯曲配置表");
    for (const auto& [difficulty, range] : cfg.allCurveCfgDic) {
        for (int segment = range->StartCfgID; segment <= range->EndCfgID; ++segment) {
            if (!cfg.curveRotateCfgDic.Contains(segment)) {
                Add({bendPath, segment,
                     fmt::format("segment {} (difficulty {}) has no bend row", segment, difficulty)});
            }
            // Leaving before the increment keeps segment from overflowing when EndCfgID is the
            // largest int.
            if (segment == range->EndCfgID) {
                break;
            }
        }
    }

    for (const auto& [segment, rows] : cfg.curvesObjCfgDic) {
        const std::string path = CfgMgr::GetCfgPath(false, CfgMgr::CurveObjCfgName(segment));
        const int count = static_cast<int>(rows->size());
        // Together with the range test below, this catches gaps from both sides: rows 1, 2 and 4
        // report 3 as missing and 4 as outside 1 to 3.
        for (int id = 1; id <= count; ++id) {
            if (!rows->Contains(id)) {
                Add({path, id,
                     fmt::format("row {} is missing: rows must run from 1 to {} without gaps", id, count)});
            }
        }
        unsigned closed = 0;
        for (const auto& [id, row] : *rows) {
            if (id < 1 || id > count) {
                Add({path, id, fmt::format("row id {} is outside 1 to {}", id, count)});
            }
            if (row->X_Distance >= 0.0f && row->X_Distance <= kStartClearDistance) {
                const unsigned before = closed;
                // Here a sweeping mover does close the whole road, because its own IsMove is
                // passed on.
                closed |= LanesClosed(row->objType, row->Y_Cell, row->IsMove);
                // Only the row that closes the last free lane is reported, so a segment gives at
                // most one such problem.
                if (closed == kAllLanes && before != kAllLanes) {
                    Add({path, id,
                         fmt::format("no lane is free in the first {} units of segment {}",
                                     static_cast<int>(kStartClearDistance), segment)});
                }
            }
        }
    }

    // Each segment at the speed of the fastest level that can draw it.
    std::map<int, std::pair<float, int>> fastest; // segment -> (speed, level)
    for (const auto& [id, level] : cfg.levelCfgDic) {
        for (const CurveGroupInfo& group : level->SmallRoadList) {
            const auto range = cfg.allCurveCfgDic.Get(group.Difficulty);
            if (!range || group.RandomAmount <= 0) {
                continue;
            }
            for (int segment = range->StartCfgID; segment <= range->EndCfgID; ++segment) {
                // A new entry starts at speed 0 and level 0. The highest speed leaves the least
                // time to steer, so slower levels need no check of their own; on a tie the earlier
                // level is named.
                auto& [speed, levelId] = fastest[segment];
                if (level->InitSpeed > speed) {
                    speed = level->InitSpeed;
                    levelId = id;
                }
                if (segment == range->EndCfgID) {
                    break;
                }
            }
        }
    }
    for (const auto& [segment, rows] : cfg.curvesObjCfgDic) {
        const auto speed = fastest.find(segment);
        // A segment that no level can draw is not tested for a way through.
        if (speed == fastest.end()) {
            continue;
        }
        const auto [row, problem] = FindImpasse(*rows, speed->second.first);
        if (row != 0) {
            Add({CfgMgr::GetCfgPath(false, CfgMgr::CurveObjCfgName(segment)), row,
                 fmt::format("segment {} cannot be got through at level {}'s speed: {}", segment,
                             speed->second.second, problem)});
        }
    }

    const std::string levelPath = CfgMgr::GetCfgPath(false, "关卡配置表");
    const int levelCount = static_cast<int>(cfg.levelCfgDic.size());
    for (int id = 1; id <= levelCount; ++id) {
        if (!cfg.levelCfgDic.Contains(id)) {
            Add({levelPath, id,
                 fmt::format("level {} is missing: levels must run from 1 to {} without gaps", id,
                             levelCount)});
        }
    }
    for (const auto& [id, level] : cfg.levelCfgDic) {
        // Wider than the int amounts it adds up, so large table values do not overflow the sum.
        long long segments = 0;
        for (const CurveGroupInfo& group : level->SmallRoadList) {
            if (group.RandomAmount <= 0) {
                continue;
            }
            segments += group.RandomAmount;
            const auto range = cfg.allCurveCfgDic.Get(group.Difficulty);
            if (!range || range->EndCfgID < range->StartCfgID) {
                Add({levelPath, id,
                     fmt::format("difficulty {} has no segments to draw from", group.Difficulty)});
            }
        }
        const double length = kSegmentLength * static_cast<double>(segments);
        // Groups of 3 and 2 segments make 1000 units: an EndPoint of 1000 passes, 1000.5 does not.
        // A level without segments has length 0, so it is reported whatever its EndPoint.
        if (level->EndPoint <= 0.0f || level->EndPoint > length) {
            Add({levelPath, id,
                 fmt::format("EndPoint {} is outside the race's {} units ({} segments)", level->EndPoint,
                             length, segments)});
        }
        if (level->AiAmount < kMinAiAmount) {
            Add({levelPath, id, fmt::format("AiAmount {} is below {}", level->AiAmount, kMinAiAmount)});
        }
    }
}

// cfg must hold the word tables of lan at this point, because problems are filed under that
// language's path.
void CfgChecker::CheckWords(const CfgMgr& cfg, LocalLanguage lan) {
    const auto pathOf = [lan](const char* name) {
        return fmt::format("Cfg/Language/{}/{}", LocalLanguageName(lan), name);
    };
    const std::string wordPath = pathOf("界面文字配置表");
    for (int id : kUsedWordIds) {
        if (!cfg.uiWordCfgDic.Contains(id)) {
            Add({wordPath, id, fmt::format("word {} is used by the game but missing", id)});
        }
    }
    const std::string namePath = pathOf("关卡名称");
    // Level ids come from the shared level table, so each language must name the same levels.
    for (const auto& [id, level] : cfg.levelCfgDic) {
        if (!cfg.levelNameCfgDic.Contains(id)) {
            Add({namePath, id, fmt::format("level {} has no name", id)});
        }
    }
    // The ids are copied into the checker, so Finish does not need cfg. Checking a language again
    // replaces its earlier sets.
    auto& ids = languageIds_[lan];
    ids["界面文字配置表"] = IdsOf(cfg.uiWordCfgDic);
    ids["商品2"] = IdsOf(cfg.mallItemCfgDic);
    ids["关卡名称"] = IdsOf(cfg.levelNameCfgDic);
    ids["国家"] = IdsOf(cfg.countryNameCfgDic);
    ids["内购商品"] = IdsOf(cfg.giftItemCfgDic);
}

// Compares languages in both directions, so an id is reported against the table that lacks it. If
// two languages have id 7 and a third does not, the third gets two problems, one naming each. With
// a single language there is nothing to compare.
void CfgChecker::Finish() {
    for (const auto& [lan, tables] : languageIds_) {
        for (const auto& [otherLan, otherTables] : languageIds_) {
            if (otherLan == lan) {
                continue;
            }
            for (const auto& [name, ids] : tables) {
                // at finds the name because CheckWords stores the same five table names for each
                // language.
                for (int id : otherTables.at(name)) {
                    if (!ids.contains(id)) {
                        Add({fmt::format("Cfg/Language/{}/{}", LocalLanguageName(lan), name), id,
                             fmt::format("id {} is in the {} table but missing here", id,
                                         LocalLanguageName(otherLan))});
                    }
                }
            }
        }
    }
}
