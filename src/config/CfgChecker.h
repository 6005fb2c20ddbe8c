#pragma once
// CfgChecker — what a designer needs from the tables beyond the loader's own messages: segment
// ranges backed by bend rows, segment rows numbered 1..N, a free lane at the start of every segment,
// a way through every segment for a ball at the speed of the fastest level that draws it, levels
// numbered 1..N whose finish lies on their road and that field at least 5 computer racers, every
// word the code uses in every language, and the same ids in every language.
//
// Feed it each language's load in turn (Check), then Finish; problems come out in the order found,
// each once.

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "config/CurveObjCfg.h"
#include "config/ObjType.h"
#include "framework/LocalLanguage.h"

class CfgMgr;

struct CfgProblem {
    // The table's path ("Cfg/关卡配置表"); row is the row id, 0 for the table as a whole.
    std::string file;
    int row = 0;
    std::string problem;
    bool operator==(const CfgProblem&) const = default;
    // By table, row, then text (std::string has no <=> in every standard library the game builds with).
    bool operator<(const CfgProblem& o) const {
        return std::tie(file, row, problem) < std::tie(o.file, o.row, o.problem);
    }
};

// How the player ball steers: it closes on the x it is steered to by moveSmoothH of the gap
// per second, and clears blocks in the lanes beside its own while within laneClearance of its
// lane's middle (lanes 1 apart, blocks 0.9 wide, the ball 0.7). reach is how far before and
// after a line's middle the ball still touches a block of it (half its depth and the radius).
struct BallSteering {
    float moveSmoothH = 10.0f;
    float laneClearance = 0.2f;
    float reach = 0.75f;
};

class CfgChecker {
public:
    // A problem found elsewhere (a loader message, a table that failed). Repeats are dropped.
    void Add(CfgProblem problem);
    // Checks the tables cfg holds, loaded in lan. The language-free rules run on the first call only.
    void Check(const CfgMgr& cfg, LocalLanguage lan);
    // Compares the languages checked so far.
    void Finish();

    [[nodiscard]] const std::vector<CfgProblem>& Problems() const { return problems_; }
    // {"ok":bool,"problems":[{"file","row","problem"},...]}, indented. A table can hold any bytes and
    // the loader quotes them: bytes that are not UTF-8 come out as U+FFFD.
    [[nodiscard]] std::string ReportJson() const;

    // The lanes (bits 1 to 5) a row's object closes to a racer looking down the road from the start.
    static unsigned LanesClosed(ObjType type, int lane, bool isMove);

    // Seconds for the ball to move `lanes` lanes over, from within laneClearance of one lane's
    // middle to within laneClearance of the other's.
    static float LaneChangeSeconds(int lanes, const BallSteering& ball = {});
    // Where a ball running at `speed` cannot get through the segment: the row that starts the first
    // line of objects whose open lanes it cannot reach in time from the line before, with the text
    // of the problem; row 0 when there is none. Blocks, letters and figures close their lanes
    // (figures also those they swing over); moving blocks are dodged in time and ramps and pads are
    // ridden, so they close nothing here. Every lane is open at the segment's start.
    static std::pair<int, std::string> FindImpasse(const CurveObjTable& rows, float speed,
                                                   const BallSteering& ball = {});

private:
    void CheckTrack(const CfgMgr& cfg);
    void CheckWords(const CfgMgr& cfg, LocalLanguage lan);

    std::vector<CfgProblem> problems_;
    // The same problems, for finding a repeat in log time: a table of many bad rows has as many
    // problems.
    std::set<CfgProblem> known_;
    bool trackChecked_ = false;
    // Per language: table name -> ids.
    std::map<LocalLanguage, std::map<std::string, std::set<int>>> languageIds_;
};
