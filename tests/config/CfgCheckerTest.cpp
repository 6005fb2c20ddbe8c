/*
 * Checks the configuration checker in two ways. The fixture tests write a clean set of tables,
 * break some of them, load the result in three languages and compare the full list of problems, so
 * an extra report fails as surely as a missing one. The other tests call the checker's parts
 * directly, with no files: the lanes an object closes, the list of problems and its JSON report,
 * and the search for a way through a segment. Lanes are numbered 1 to 5 across the road.
 */
#include "config/CfgChecker.h"
#include "config/CfgMgr.h"
#include "config/UsedWordIds.h"
#include "engine/Json.h"
#include "framework/CommonFunc.h"
#include "support/CfgFixture.h"

#include <climits>

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testsupport::LevelRow;
using testsupport::ObjRow;
using testsupport::Rows;

// Readable failures.
void PrintTo(const CfgProblem& p, std::ostream* os) {
    *os << p.file << " row " << p.row << ": " << p.problem;
}

namespace {

constexpr const char* kLanguages[] = {"English", "Chinese", "Japanese"};

class CfgCheckerTest : public testsupport::CfgFixture {
protected:
    // The minimal tables with every used word and the names of levels 1 to 3: nothing to report.
    void WriteCleanTables() {
        WriteMinimalTables();
        // Names go up to level 3 so that the case that adds a level 3 does not also report a
        // missing name. Names without a level are no problem, as the clean case shows.
        for (const char* lan : kLanguages) {
            WriteLanguageTable(lan, "界面文字配置表", Words(lan, {}));
            WriteLanguageTable(lan, "关卡名称",
                               R"~([{"ID":"1","Name":"a"},{"ID":"2","Name":"b"},{"ID":"3","Name":"c"}])~");
        }
    }
    // Builds one language's word table with a row for each used id except those in "without". The
    // word is the language's name.
    static std::string Words(const std::string& lan, std::initializer_list<int> without) {
        std::string text = "[";
        for (int id : kUsedWordIds) {
            if (std::find(without.begin(), without.end(), id) == without.end()) {
                // The text starts as "[", one character long, so a longer text means a row is
                // already there and a comma is due.
                text += fmt::format(R"~({}{{"ID":"{}","Word":"{}"}})~", text.size() > 1 ? "," : "", id, lan);
            }
        }
        return text + "]";
    }

    // One checker sees all three languages in turn, because some problems only show by comparison,
    // such as a word that the English table has and the Japanese one lacks. The language is set
    // before each load, since the load picks its folder from it. The result is returned by value
    // and so outlives the local checker.
    std::vector<CfgProblem> RunChecker() {
        CfgChecker checker;
        CfgMgr* cfg = CreateCfgMgr();
        for (const auto lan : {LocalLanguage::English, LocalLanguage::Chinese, LocalLanguage::Japanese}) {
            CommonFunc::SetUseLanguage(lan);
            // Not an ASSERT, which cannot be used in a function that returns a value.
            EXPECT_TRUE(cfg->LoadConfigs());
            checker.Check(*cfg, lan);
        }
        checker.Finish();
        engine::DestroyImmediate(&cfg->node());
        return checker.Problems();
    }
};

// A problem by file, row and a part of its text.
testing::Matcher<CfgProblem> Problem(const std::string& file, int row, const std::string& text) {
    return testing::AllOf(testing::Field(&CfgProblem::file, file), testing::Field(&CfgProblem::row, row),
                          testing::Field(&CfgProblem::problem, testing::HasSubstr(text)));
}

const std::string kSegment1 = "Cfg/CurveObjCfg/路段物体配置表1";
const std::string kLevels = "Cfg/关卡配置表";

} // namespace

TEST_F(CfgCheckerTest, EachRuleReportsTheTableAndRowAtFault) {
    // "breakIt" runs on top of the clean tables, and "expected" lists all the problems in the
    // order they are reported.
    struct Case {
        const char* name;
        std::function<void(CfgCheckerTest&)> breakIt;
        std::vector<testing::Matcher<CfgProblem>> expected;
    };
    const std::vector<Case> cases = {
        {"clean", [](CfgCheckerTest&) {}, {}},
        {"bend row missing",
         [](CfgCheckerTest& t) { t.Write("Cfg/路段弯曲配置表", R"~([{"ID":"1","CurveRotates":"(0,0)"}])~"); },
         {Problem("Cfg/路段弯曲配置表", 2, "segment 2 (difficulty 1) has no bend row")}},
        {"rows with a gap",
         [](CfgCheckerTest& t) {
             // Two rows should have the ids 1 and 2. The ids 1 and 3 thus give two problems: 2 is
             // missing and 3 is out of range.
             t.Write(kSegment1, Rows({ObjRow(1, "Cube2_Cell", "30", 2), ObjRow(3, "Cube2_Cell", "60", 2)}));
         },
         {Problem(kSegment1, 2, "row 2 is missing"), Problem(kSegment1, 3, "outside 1 to 2")}},
        {"start closed by walls",
         [](CfgCheckerTest& t) {
             // Row 1 closes lanes 1 and 2, Speed_Cell closes none, and row 3 closes lanes 3 to 5.
             // Its distance of exactly 20 still counts as the start. The problem is put on the row
             // that takes the last free lane, so row 4 is not named.
             t.Write(kSegment1, Rows({ObjRow(1, "Cube3_2Left", "5", 1), ObjRow(2, "Speed_Cell", "8", 3),
                                      ObjRow(3, "Cube4_3Cell", "20", 4), ObjRow(4, "Cube2_Cell", "20", 3)}));
         },
         {Problem(kSegment1, 3, "no lane is free in the first 20 units")}},
        {"start closed by letters",
         [](CfgCheckerTest& t) {
             t.Write(kSegment1, Rows({ObjRow(1, "M_Lock", "0", 3), ObjRow(2, "F_Cell", "12", 3)}));
         },
         {Problem(kSegment1, 2, "no lane is free")}},
        {"start closed by a mover",
         [](CfgCheckerTest& t) { t.Write(kSegment1, Rows({ObjRow(1, "Cube1_Cell", "15", 5, "1", "1.0")})); },
         {Problem(kSegment1, 1, "no lane is free")}},
        {"walls beyond the start",
         [](CfgCheckerTest& t) {
             // At 21 the wide wall lies just past the first 20 units, so its lanes no longer count
             // towards the start.
             t.Write(kSegment1, Rows({ObjRow(1, "Cube3_2Left", "5", 1), ObjRow(2, "Cube4_3Cell", "21", 4),
                                      ObjRow(3, "Ramp6", "10", 3)}));
         },
         {}},
        {"a segment too tight for its level's speed",
         [](CfgCheckerTest& t) {
             // Lane 5 is the way past the first lock, lane 1 past the second: four lanes in 5 units.
             t.Write(kSegment1, Rows({ObjRow(1, "Cube11_Lock", "50", 5), ObjRow(2, "Cube7_Lock", "55", 1)}));
         },
         {Problem(kSegment1, 2, "segment 1 cannot be got through at level 1's speed")}},
        {"levels with a gap, a finish off the road, too few racers",
         [](CfgCheckerTest& t) {
             // Level 3 alone gives three problems: its road uses difficulty 2, which has no
             // segments, its end lies half a unit past the race's 600, and it has too few racers.
             // The gap at level 2 is reported first, and unlike a segment's rows, level 3 is not
             // also called out of range.
             t.Write(kLevels, Rows({LevelRow(1, "(1,2)", "(0,0,0)", "30%40%30", "400.0"),
                                    LevelRow(3, "(1,2)%(2,1)", "(0,0,0)", "30%40%30", "600.5", "4")}));
         },
         {Problem(kLevels, 2, "level 2 is missing"), Problem(kLevels, 3, "difficulty 2 has no segments"),
          Problem(kLevels, 3, "EndPoint 600.5 is outside the race's 600 units"),
          Problem(kLevels, 3, "AiAmount 4")}},
        {"a used word missing in one language",
         [](CfgCheckerTest& t) {
             // One hole gives three problems: the game uses the word, and each of the other two
             // languages has it.
             t.WriteLanguageTable("Japanese", "界面文字配置表", Words("Japanese", {213}));
         },
         {Problem("Cfg/Language/Japanese/界面文字配置表", 213, "word 213 is used by the game but missing"),
          Problem("Cfg/Language/Japanese/界面文字配置表", 213, "in the English table"),
          Problem("Cfg/Language/Japanese/界面文字配置表", 213, "in the Chinese table")}},
        {"a country in one language only",
         [](CfgCheckerTest& t) {
             // Country 102 is added to the Chinese table only, so the other two languages are each
             // reported once, against the Chinese one.
             t.WriteLanguageTable(
                 "Chinese", "国家",
                 R"~([{"ID":"101","Name":"a","Explain":"CN"},{"ID":"102","Name":"b","Explain":"IN"}])~");
         },
         {Problem("Cfg/Language/English/国家", 102, "in the Chinese table"),
          Problem("Cfg/Language/Japanese/国家", 102, "in the Chinese table")}},
        {"a level without a name",
         [](CfgCheckerTest& t) {
             t.WriteLanguageTable("English", "关卡名称",
                                  R"~([{"ID":"2","Name":"b"},{"ID":"3","Name":"c"}])~");
         },
         {Problem("Cfg/Language/English/关卡名称", 1, "level 1 has no name"),
          Problem("Cfg/Language/English/关卡名称", 1, "in the Chinese table"),
          Problem("Cfg/Language/English/关卡名称", 1, "in the Japanese table")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps the tables broken by the previous case out of this one.
        UseFreshRoot(c.name);
        WriteCleanTables();
        c.breakIt(*this);
        EXPECT_THAT(RunChecker(), testing::ElementsAreArray(c.expected));
    }
}

TEST(CfgCheckerLanes, EveryKindClosesTheLanesItsTemplateCovers) {
    // Turns the mask into a rising list of lanes: bit 1 stands for lane 1, up to bit 5 for lane 5.
    auto lanes = [](ObjType type, int lane, bool isMove = false) {
        std::vector<int> closed;
        const unsigned mask = CfgChecker::LanesClosed(type, lane, isMove);
        for (int l = 1; l <= 5; ++l) {
            if ((mask & (1u << l)) != 0) {
                closed.push_back(l);
            }
        }
        return closed;
    };
    using testing::ElementsAre;
    EXPECT_THAT(lanes(ObjType::Cube2_Cell, 4), ElementsAre(4));
    // A mover that starts on an edge lane closes the whole road, as it crosses all of it.
    EXPECT_THAT(lanes(ObjType::Cube1_Cell, 1, true), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(lanes(ObjType::Cube1_Cell, 3, true), ElementsAre(3)); // a mover off lanes 1 and 5 stays put
    EXPECT_THAT(lanes(ObjType::Cube5_2Right, 5), ElementsAre(4, 5));
    // These two locks work the other way round: the lane in the row is the only one left open.
    EXPECT_THAT(lanes(ObjType::Cube7_Lock, 1), ElementsAre(2, 3, 4, 5));
    EXPECT_THAT(lanes(ObjType::Cube11_Lock, 5), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(lanes(ObjType::K_Cell, 2), ElementsAre(1, 2, 3));
    // A figure closes its own lane and both neighbours, cut off at the road's edge: lane 1 gives 1
    // and 2, lane 3 gives 2 to 4.
    EXPECT_THAT(lanes(ObjType::Man_Cell, 1), ElementsAre(1, 2));
    EXPECT_THAT(lanes(ObjType::Man_Cell, 3), ElementsAre(2, 3, 4));
    EXPECT_THAT(lanes(ObjType::Ramp4, 1), ElementsAre(4));
    EXPECT_THAT(lanes(ObjType::Ramp6, 1), ElementsAre(2, 3, 4));
    EXPECT_THAT(lanes(ObjType::Speed_Cell, 3), ElementsAre());
    // A lane the table puts far off the road touches no lane, down to the ends of the 32-bit range.
    for (const int far : {0, 6, 7, -1, INT_MIN, INT_MAX}) {
        for (const ObjType kind : {ObjType::Cube4_3Cell, ObjType::Man_Cell, ObjType::K_Cell}) {
            const std::vector<int> closed = lanes(kind, far);
            // These kinds reach one lane to either side, so lanes 0 and 6 each still touch one
            // lane of the road, and 7 or -1 none. At INT_MIN and INT_MAX, working out the
            // neighbour must not overflow.
            EXPECT_TRUE(far == 0 || far == 6 ? closed.size() == 1u : closed.empty()) << far;
        }
    }
}

// A table of many bad rows makes as many problems: each is kept once, in the order found, and a
// repeat is found without going through the ones before it.
TEST(CfgCheckerProblems, ManyProblemsAreKeptOnceInOrder) {
    constexpr int kRows = 100000;
    CfgChecker checker;
    for (int round = 0; round < 2; ++round) {
        // Rows go in from the highest down, so the order found differs from sorted order: 100000
        // must stay first and 1 last. The second round adds repeats only.
        for (int row = kRows; row >= 1; --row) {
            checker.Add({"Cfg/CurveObjCfg/路段物体配置表1", row, "row id outside"});
        }
    }
    ASSERT_EQ(checker.Problems().size(), static_cast<size_t>(kRows));
    EXPECT_EQ(checker.Problems().front().row, kRows);
    EXPECT_EQ(checker.Problems().back().row, 1);
}

TEST(CfgCheckerProblems, TheReportReplacesBytesThatAreNotUtf8) {
    CfgChecker checker;
    // The bytes ff and fe can never occur in UTF-8, and c3 begins a two-byte character that is cut
    // short. Each becomes one replacement character, three in all. Without this the report could
    // not be read back as JSON.
    checker.Add({"Cfg/路段弯曲配置表", 0, "the text is not JSON: \xff\xfe at \xc3"});
    checker.Add({"Cfg/\xe8\xb7", 2, "ok \xf0\x28\x8c"});
    const auto report = engine::ParseJson(checker.ReportJson());
    ASSERT_TRUE(report);
    EXPECT_FALSE((*report)["ok"].get<bool>());
    ASSERT_EQ((*report)["problems"].size(), 2u);
    EXPECT_EQ((*report)["problems"][0]["problem"], "the text is not JSON: \ufffd\ufffd at \ufffd");
    EXPECT_EQ((*report)["problems"][1]["row"], 2);
}

// The way through a segment, for a ball steering as the player's does: lines of objects, the lanes
// each leaves open, and the time between them at the ball's speed.
TEST(CfgCheckerImpasse, ABallMustReachAnOpenLaneOfEveryLineInTime) {
    struct Case {
        const char* name;
        std::vector<std::tuple<const char*, const char*, int, const char*>> rows; // kind, x, lane, isMove
        float speed;
        int row; // the row that starts the line it cannot reach; 0: a way through
    };
    // In the first three cases the ball must go from lane 5 to lane 1, which takes about 0.30 s.
    // At speed 18.5, 10 units last 0.54 s and are enough. 6 units last 0.32 s and still count as
    // too late, so the bare distance between the rows is not all usable. At speed 12 the same 6
    // units last 0.5 s and will do.
    const std::vector<Case> cases = {
        {"across the road in time", {{"Cube11_Lock", "50", 5, "0"}, {"Cube7_Lock", "60", 1, "0"}}, 18.5f, 0},
        {"across the road too late", {{"Cube11_Lock", "50", 5, "0"}, {"Cube7_Lock", "56", 1, "0"}}, 18.5f, 2},
        {"the same lines slower", {{"Cube11_Lock", "50", 5, "0"}, {"Cube7_Lock", "56", 1, "0"}}, 12.0f, 0},
        {"staying in a lane both lines leave open",
         {{"Cube4_3Cell", "50", 3, "0"}, {"Cube4_3Cell", "54", 2, "0"}},
         18.5f,
         0},
        {"rows together close their lanes together",
         {{"Cube11_Lock", "80", 5, "0"}, {"Cube1_Cell", "80.5", 5, "0"}},
         12.0f,
         1},
        {"a figure closes the lanes it swings over",
         {{"Cube7_Lock", "50", 1, "0"}, {"Man_Cell", "56", 1, "0"}, {"Cube3_1Cell", "56", 3, "0"}},
         18.5f,
         2},
        {"a moving block is dodged in time, a ramp ridden",
         {{"Cube7_Lock", "50", 1, "0"}, {"Cube1_Cell", "53", 1, "1"}, {"Ramp1", "52", 1, "0"}},
         18.5f,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveObjTable table;
        int id = 0;
        for (const auto& [kind, x, lane, isMove] : c.rows) {
            auto row = std::make_shared<CurveObjCfg>();
            // Ids count up from 1 in the order written, so a case's expected row is the position
            // in its list. The rows need not be sorted by distance: the last case has 53 before
            // 52.
            row->id = ++id;
            row->objType = ParseObjType(kind).value();
            row->X_Distance = std::stof(x);
            row->Y_Cell = lane;
            row->IsMove = std::string(isMove) == "1";
            row->MoveSpeed = 1.0f;
            table.Add(row->id, row);
        }
        const auto [row, problem] = CfgChecker::FindImpasse(table, c.speed);
        // The problem's text is printed on failure, to show which line was thought out of reach.
        EXPECT_EQ(row, c.row) << problem;
    }
    // Four lanes over takes 0.3 s: ln(4.2 / 0.2) / 10.
    EXPECT_NEAR(CfgChecker::LaneChangeSeconds(4), 0.3045f, 1e-3f);
    // The time grows with the logarithm of the distance: one lane takes ln(1.2 / 0.2) / 10, more
    // than half the time of four.
    EXPECT_NEAR(CfgChecker::LaneChangeSeconds(1), 0.1792f, 1e-3f);
}
