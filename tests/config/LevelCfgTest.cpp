/*
 * Checks the level table at three degrees of severity. Questionable content, such as speed shares
 * that do not add up to 100, is logged and the level is kept. A list that does not parse, or a
 * number outside its limits, throws CfgError and stops the table at that row. When the tables are
 * loaded through CreateCfgMgr, the exception does not reach the caller: the manager reports the
 * failed table and the reason.
 */
#include "config/LevelCfg.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "support/CfgFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using testing::ElementsAre;

namespace {

// Logged when the AI speed shares do not sum to 100 or are not exactly three.
constexpr const char* kSpeedMessage = "错误：AI速度占比之和不是100,或配比个数不是3！";
// Logged when the difficulty-1 group asks for fewer than two road pieces.
constexpr const char* kEasyMessage = "错误：难度系数为1的路段数量不能小于2！";

LevelCfg ParseLevel(const std::string& rowJson) {
    LevelCfg cfg;
    cfg.Parse("Cfg/关卡配置表", *engine::ParseJson(rowJson));
    return cfg;
}

} // namespace

TEST(LevelCfg, ReadsEveryFieldAndItsLists) {
    LogCapture log;
    // The middle road group has a third piece, 9, which is ignored: two are needed and extras do
    // no harm.
    const LevelCfg cfg = ParseLevel(testsupport::LevelRow(4, "(1,3)%(2,4,9)%(3,2)", "(5,2,3.5)%(3,4,2)"));
    EXPECT_EQ(cfg.id, 4);
    EXPECT_FLOAT_EQ(cfg.InitSpeed, 12.0f);
    EXPECT_EQ(cfg.AiAmount, 9);
    EXPECT_THAT(cfg.AiSpeedRandomList, ElementsAre(30, 40, 30));
    EXPECT_FLOAT_EQ(cfg.DoorPos, 370.0f);
    EXPECT_FLOAT_EQ(cfg.EndPoint, 340.0f);
    ASSERT_EQ(cfg.SmallRoadList.size(), 3u);
    EXPECT_EQ(cfg.SmallRoadList[1].Difficulty, 2);
    EXPECT_EQ(cfg.SmallRoadList[1].RandomAmount, 4);
    ASSERT_EQ(cfg.GoldAssignList.size(), 2u);
    EXPECT_EQ(cfg.GoldAssignList[0].goldAmount, 5);
    EXPECT_EQ(cfg.GoldAssignList[0].groupAmount, 2);
    EXPECT_FLOAT_EQ(cfg.GoldAssignList[0].minDistance, 3.5f);
    EXPECT_FLOAT_EQ(cfg.GoldAssignList[1].minDistance, 2.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LevelCfg, ContentChecksLogOnceAndKeepTheNumbers) {
    struct Case {
        const char* speeds;
        const char* groups;
        int speedMessages;
        int easyMessages;
    };
    // "50%50" adds up to 100 but has two shares, so it is reported as well. "(2,5)%(3,4)" has no
    // difficulty-1 group at all, which counts as too few.
    const Case cases[] = {
        {"30%40%30", "(1,2)", 0, 0},
        {"30%40%20", "(1,2)", 1, 0},
        {"50%50", "(1,2)", 1, 0},
        {"30%40%30", "(2,5)%(1,1)", 0, 1},
        {"30%40%30", "(2,5)%(1,2)", 0, 0},
        {"30%40%30", "(2,5)%(3,4)", 0, 1},
        // Only the first difficulty-1 group counts.
        {"30%40%30", "(1,1)%(1,5)", 0, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const LevelCfg cfg = ParseLevel(testsupport::LevelRow(1, c.groups, "(0,0,0)", c.speeds));
        std::vector<std::string> expected;
        for (int i = 0; i < c.speedMessages; ++i) {
            expected.emplace_back(std::string("[E] ") + kSpeedMessage);
        }
        for (int i = 0; i < c.easyMessages; ++i) {
            expected.emplace_back(std::string("[E] ") + kEasyMessage);
        }
        EXPECT_EQ(log.Formatted(), expected) << c.speeds << " " << c.groups;
        // The shares are kept as written even when they were reported.
        EXPECT_EQ(cfg.AiSpeedRandomList, CfgRead::IntList(c.speeds));
    }
}

using LevelTable = testsupport::CfgFixture;

TEST_F(LevelTable, AListThatDoesNotParseStopsTheTableAfterTheRowsBeforeIt) {
    // The three texts fail in different ways: no group at all, a group with two of its three
    // pieces, and a piece that is not a number.
    for (const char* gold : {"", "(5,2)", "(5,x,1)"}) {
        Write("levels", testsupport::Rows({testsupport::LevelRow(1, "(1,2)", "(0,0,0)"),
                                           testsupport::LevelRow(2, "(1,2)", gold),
                                           testsupport::LevelRow(3, "(1,2)", "(0,0,0)")}));
        CfgTable<LevelCfg> table;
        EXPECT_THROW(BaseCfg::Load("levels", table), CfgError) << gold;
        // Row 1 was stored before row 2 threw, and row 3 was not reached.
        ASSERT_EQ(table.size(), 1u) << gold;
        EXPECT_TRUE(table.Contains(1));
    }
}

// Counts and speeds a race is built from have limits far above the shipped levels; a row outside
// them is an error of the table (the key named), at both ends of each range.
TEST(LevelCfg, CountsAndSpeedsOutsideTheirLimitsAreErrors) {
    // Starts from a row that loads and replaces a single key, so a failure can be put down to that
    // key.
    const auto row = [](const std::string& key, const std::string& value) {
        auto data = *engine::ParseJson(testsupport::LevelRow(1, "(1,2)", "(3,2,2.0)"));
        data[key] = value;
        return data;
    };
    // Some limits hold for the sum over all groups: "(1,100)%(2,101)" asks for 201 road pieces and
    // fails, while 100, 100 and 0 make exactly 200 and load. Likewise 600 and 401 gold groups make
    // 1001, one above the limit. 2000000000 still fits an int, so it is the limit that refuses it
    // and not the number parsing. The gold distance may be negative, down to -200.
    const struct {
        const char* key;
        const char* value;
        bool loads;
    } cases[] = {
        {"InitSpeed", "1", true},
        {"InitSpeed", "100", true},
        {"InitSpeed", "0", false},
        {"InitSpeed", "-12.0", false},
        {"InitSpeed", "100.5", false},
        {"AiAmount", "0", true},
        {"AiAmount", "1000", true},
        {"AiAmount", "1001", false},
        {"AiAmount", "-1", false},
        {"AiAmount", "2000000000", false},
        {"EndPoint", "40000", true},
        {"EndPoint", "40000.5", false},
        {"EndPoint", "-1", false},
        {"DoorPos", "3e38", false},
        {"SmallRoadList", "(1,200)", true},
        {"SmallRoadList", "(1,2000000000)", false},
        {"SmallRoadList", "(1,100)%(2,100)%(3,0)", true},
        {"SmallRoadList", "(1,100)%(2,101)", false},
        {"SmallRoadList", "(1,2)%(2,-1)", false},
        {"GoldAssignList", "(50,1000,200)", true},
        {"GoldAssignList", "(0,0,-200)", true},
        {"GoldAssignList", "(51,1,2.0)", false},
        {"GoldAssignList", "(2000000000,3,2.0)", false},
        {"GoldAssignList", "(3,1001,2.0)", false},
        {"GoldAssignList", "(3,600,2.0)%(3,401,2.0)", false},
        {"GoldAssignList", "(3,2,200.5)", false},
        {"GoldAssignList", "(3,2,-1e9)", false},
    };
    for (const auto& c : cases) {
        LevelCfg cfg;
        if (c.loads) {
            EXPECT_NO_THROW(cfg.Parse("Cfg/关卡配置表", row(c.key, c.value))) << c.key << " " << c.value;
        } else {
            try {
                cfg.Parse("Cfg/关卡配置表", row(c.key, c.value));
                ADD_FAILURE() << c.key << " " << c.value << " loads";
            } catch (const CfgError& e) {
                // Parse errors are CfgError too, so the text is checked to make sure that the
                // range check was the one that threw.
                EXPECT_NE(std::string(e.what()).find("is outside"), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(LevelTable, ALevelOutsideTheLimitsFailsTheLoadNamingTheTable) {
    WriteMinimalTables();
    // Written after the minimal tables, so that this level table is the one the manager reads.
    Write("Cfg/关卡配置表",
          testsupport::Rows({testsupport::LevelRow(1, "(1,2)", "(0,0,0)", "30%40%30", "340.0", "100000")}));
    LogCapture log;
    CfgMgr* cfg = CreateCfgMgr();
    EXPECT_TRUE(cfg->IsLoadFailed());
    EXPECT_EQ(cfg->FailedCfgPath(), "Cfg/关卡配置表");
    // The reason gives the key, the value and the permitted range, enough to find the cell in the
    // table.
    EXPECT_NE(cfg->FailedReason().find("\"AiAmount\": 100000 is outside 0 to 1000"), std::string::npos)
        << cfg->FailedReason();
}
