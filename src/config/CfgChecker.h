#pragma once
// CfgChecker — what a designer needs from the tables beyond the loader's own messages: segment
// ranges backed by bend rows, segment rows numbered 1..N, a free lane at the start of every segment,
// levels numbered 1..N whose finish lies on their road and that field at least 5 computer racers,
// every word the code uses in every language, and the same ids in every language.
//
// Feed it each language's load in turn (Check), then Finish; problems come out in the order found,
// each once.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ObjType.h"
#include "framework/LocalLanguage.h"

class CfgMgr;

struct CfgProblem {
    // The table's path ("Cfg/关卡配置表"); row is the row id, 0 for the table as a whole.
    std::string file;
    int row = 0;
    std::string problem;
    bool operator==(const CfgProblem&) const = default;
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

    // The lanes (bits 1 to 5) a row's object closes to a racer looking down the road from the start.
    static unsigned LanesClosed(ObjType type, int lane, bool isMove);

private:
    void CheckTrack(const CfgMgr& cfg);
    void CheckWords(const CfgMgr& cfg, LocalLanguage lan);

    std::vector<CfgProblem> problems_;
    bool trackChecked_ = false;
    // Per language: table name -> ids.
    std::map<LocalLanguage, std::map<std::string, std::set<int>>> languageIds_;
};
