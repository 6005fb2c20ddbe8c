/*
 * Checks how one road-object row is parsed, which lane and movement rules then apply, and how a
 * table copes with faulty rows. Parse does not throw for a bad row here: it logs an error and
 * keeps the fields read up to that point. Rule violations are logged too but leave the values
 * alone, except for kinds whose lane is fixed. LogCapture collects the messages, so it has to
 * exist before the parse whose output is compared.
 */
#include "config/CurveObjCfg.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "support/CfgFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::LogCapture;
using testing::HasSubstr;

namespace {

constexpr const char* kPath = "Cfg/CurveObjCfg/路段物体配置表7";

CurveObjCfg ParseRow(const std::string& rowJson) {
    CurveObjCfg cfg;
    cfg.Parse(kPath, *engine::ParseJson(rowJson));
    return cfg;
}

// Builds a line as LogCapture::Formatted returns it, with "[E] " marking an error. The default id
// 3 matches the rows of the lane table below.
std::string Message(const char* what, int id = 3) {
    return fmt::format("[E] {}中配置项：{}---出错，{}", kPath, id, what);
}

// The comparison is on the exact text, so any change of wording or punctuation in a message must
// be made here as well.
const std::string kLane15 = Message("格子位Y_Cell配置范围不在1到5区间！");
const std::string kLane24 = Message("格子位Y_Cell配置范围不在2到4区间！");
// The figure lane message has its own wording before the id, so Message cannot build it.
const std::string kFigureLane =
    fmt::format("[E] {}中人偶配置项：3---出错，格子位Y_Cell配置范围不是1，3，5！", kPath);
const std::string kFigureMoves = Message("人偶不需要移动！");
const std::string kMoverLane = Message("格子位应该是1或5！");
const std::string kMoverSpeed = Message("移动Cube的速度不应为0！");

} // namespace

// Some kinds have their lane overwritten without a message, even from an out-of-range value:
// Cube3_2Left goes from 9 to 1. Others are only checked: K_Cell in lane 0 stays at 0 and logs the
// 1 to 5 message, then the 2 to 4 one. Ramp3 in lane 9 is neither changed nor reported.
TEST(CurveObjCfg, LaneRulesFixLanesAndLogInOrder) {
    struct Case {
        const char* kind;
        int lane;
        const char* isMove;
        const char* speed;
        int expectedLane;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"Cube4_2Right", 2, "0", "0.0", 5, {}},
        {"Cube3_2Left", 9, "0", "0.0", 1, {}},
        {"Cube7_Lock", 3, "0", "0.0", 1, {}},
        {"Cube11_Lock", 3, "0", "0.0", 5, {}},
        {"M_Lock", 0, "0", "0.0", 3, {}},
        {"Cube3_1Cell", 6, "0", "0.0", 6, {kLane15}},
        {"Cube2_Cell", 4, "0", "0.0", 4, {}},
        {"K_Cell", 5, "0", "0.0", 5, {kLane24}},
        {"K_Cell", 0, "0", "0.0", 0, {kLane15, kLane24}},
        {"F_Cell", 3, "0", "0.0", 3, {}},
        {"Man_Cell", 2, "0", "0.0", 2, {kFigureLane}},
        {"Man_Cell", 6, "0", "0.0", 6, {kLane15, kFigureLane}},
        {"Man_Cell", 3, "1", "1.0", 3, {kFigureMoves, kMoverLane}},
        {"Speed_Cell", 0, "0", "0.0", 0, {kLane15}},
        {"Ramp3", 9, "0", "0.0", 9, {}},
        {"Cube1_Cell", 1, "1", "0.05", 1, {kMoverSpeed}},
        {"Cube1_Cell", 3, "1", "2.0", 3, {kMoverLane}},
        // Only exactly 1 means moving.
        {"Cube1_Cell", 3, "2", "0.0", 3, {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of earlier rows out of the comparison.
        LogCapture log;
        const CurveObjCfg cfg = ParseRow(testsupport::ObjRow(3, c.kind, "50.0", c.lane, c.isMove, c.speed));
        EXPECT_EQ(cfg.Y_Cell, c.expectedLane) << c.kind << " " << c.lane;
        EXPECT_EQ(log.Formatted(), c.messages) << c.kind << " " << c.lane;
    }
}

TEST(CurveObjCfg, ReadsEveryFieldAndTakesTheKindByNameOrValue) {
    // Lane 5 is allowed for a mover, so the speed is the sole complaint about this row: 0.05
    // already counts as zero.
    const CurveObjCfg mover = ParseRow(testsupport::ObjRow(3, "Cube1_Cell", "50.5", 5, "1", "0.05"));
    EXPECT_EQ(mover.id, 3);
    EXPECT_EQ(mover.objType, ObjType::Cube1_Cell);
    EXPECT_FLOAT_EQ(mover.X_Distance, 50.5f);
    EXPECT_TRUE(mover.IsMove);
    EXPECT_FLOAT_EQ(mover.MoveSpeed, 0.05f); // logged, but kept

    LogCapture log;
    // The kind may also be given as its number; 201 is the value of Speed_Cell.
    EXPECT_EQ(ParseRow(testsupport::ObjRow(3, "201", "1", 2)).objType, ObjType::Speed_Cell);
    EXPECT_TRUE(log.Lines().empty());
    // Names are case-sensitive, and a number must be a kind.
    for (const char* bad : {"speed_cell", "50", "Ramp7"}) {
        const CurveObjCfg cfg = ParseRow(testsupport::ObjRow(3, bad, "1", 2));
        EXPECT_EQ(cfg.id, 3) << bad;
        EXPECT_EQ(static_cast<int>(cfg.objType), 0) << bad;
    }
}

TEST(CurveObjCfg, ARowErrorKeepsWhatWasReadAndNamesTableAndRow) {
    LogCapture log;
    // Fields are read in order and reading stops at the first bad one. "far" fails X_Distance, so
    // Y_Cell stays 0 although the row says "2", and IsMove stays false although it says "1".
    const CurveObjCfg cfg = ParseRow(
        R"~({"ID":"4","ObjType":"Cube2_Cell","X_Distance":"far","Y_Cell":"2","IsMove":"1","WaitMoveTime":"1","MoveSpeed":"1"})~");
    EXPECT_EQ(cfg.id, 4);
    EXPECT_EQ(cfg.objType, ObjType::Cube2_Cell);
    EXPECT_EQ(cfg.X_Distance, 0.0f);
    EXPECT_EQ(cfg.Y_Cell, 0);
    EXPECT_FALSE(cfg.IsMove);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, testing::StartsWith(std::string(kPath) + "中配置项4出错:"));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("X_Distance"));

    log.Clear();
    // The ID is a JSON number here, not a string, so it is refused before anything is stored and
    // the message names row 0.
    const CurveObjCfg noId = ParseRow(R"~({"ID":4,"ObjType":"Cube2_Cell"})~");
    EXPECT_EQ(noId.id, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, testing::StartsWith(std::string(kPath) + "中配置项0出错:"));
}

using CurveObjTableTest = testsupport::CfgFixture;

TEST_F(CurveObjTableTest, BadRowsStayInTheTableAndTheTableGoesOn) {
    engine::LogCapture log;
    Write("seg", testsupport::Rows({testsupport::ObjRow(1, "Cube2_Cell", "10", 2),
                                    R"~({"ID":"2","ObjType":"Cube2_Cell","X_Distance":"x"})~",
                                    testsupport::ObjRow(3, "Ramp1", "30", 1)}));
    CurveObjTable table;
    BaseCfg::Load("seg", table);
    ASSERT_EQ(table.size(), 3u);
    // Row 2 is found under its own id because ID and ObjType were read before "x" failed.
    EXPECT_EQ(table.Get(2)->objType, ObjType::Cube2_Cell);
    EXPECT_EQ(table.Get(3)->objType, ObjType::Ramp1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}
