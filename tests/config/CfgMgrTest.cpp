/*
 * Checks how CfgMgr fills its tables from files, how it reports a failure and how it follows the
 * language in use. Creating the manager loads at once, so a test writes its files first, and
 * LoadConfigs loads everything again later. Tables load one after another in a fixed order and the
 * first error stops the load, which leaves the later tables as they were: empty on a first load,
 * with their old rows on a reload. The fixture counts the finish events, which come only from
 * loads that succeed.
 */
#include "config/CfgMgr.h"
#include "engine/Log.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"
#include "support/CfgFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::ObjRow;
using testsupport::Rows;

namespace {

class CfgMgrTest : public testsupport::CfgFixture {
protected:
    // Connects before the test body runs, because creating a manager already loads and announces.
    CfgMgrTest() {
        finished_ = EventClass::OnFinishLoadCfgs.Connect([this] { ++finishCount; });
    }
    int finishCount = 0;

    // Lists the ids in the table's own order of iteration, unsorted, so that tests can check the
    // order of the rows.
    template <class T> static std::vector<int> Ids(const CfgTable<T>& table) {
        std::vector<int> ids;
        for (const auto& [id, row] : table) {
            ids.push_back(id);
        }
        return ids;
    }

private:
    // Ends the connection with the fixture, as the handler holds a pointer to it.
    engine::ScopedConnection finished_;
};

} // namespace

TEST_F(CfgMgrTest, CreationLoadsEveryTableInFileOrderAndAnnouncesIt) {
    WriteMinimalTables();
    WriteLanguageTable("English", "国家",
                       R"~([{"ID":"301","Name":"c","Explain":"x"},{"ID":"101","Name":"a","Explain":"x"},)~"
                       R"~({"ID":"205","Name":"b","Explain":"x"}])~");
    CfgMgr* cfg = CreateCfgMgr();

    EXPECT_EQ(CfgMgr::Instance.Get(), cfg);
    EXPECT_FALSE(cfg->IsLoadFailed());
    EXPECT_EQ(finishCount, 1);
    // 301, 101, 205 is the order in the file. A table sorted by id would give 101 first.
    EXPECT_THAT(Ids(cfg->countryNameCfgDic), ElementsAre(301, 101, 205));
    EXPECT_THAT(Ids(cfg->curvesObjCfgDic), ElementsAre(1, 2));
    EXPECT_EQ(cfg->Get<CountryNameCfg>(CfgType::CountryName, 205)->name, "b");
    // A segment id leads to a whole table, whose rows are then looked up by their own ids.
    EXPECT_EQ(cfg->Get<CurveObjTable>(CfgType::CurveObj, 2)->Get(1)->objType, ObjType::Cube1_Cell);
    EXPECT_EQ(cfg->Get<CurveRotateCfg>(CfgType::CurveRotate, 2)->rotateInfo, (CurveRotateInfo{-1.0f, 0.0f}));
    // The fixture's per-language tables use the language's name as their text, so the value tells
    // which folder was read.
    EXPECT_EQ(cfg->Get<UIWordCfg>(CfgType::UIWord, 1)->Word, "English");
    EXPECT_EQ(cfg->Get<MallItemCfg>(CfgType::MallItem, 101)->name, "English");
    EXPECT_EQ(cfg->Get<LevelNameCfg>(CfgType::LevelName, 1)->name, "English");
    EXPECT_EQ(cfg->Get<GiftItemCfg>(CfgType::GiftItem, 1001)->intruduce, "English");

    // Absent ids give nothing rather than a default row; so does asking with the wrong row type.
    EXPECT_EQ(cfg->Get<LevelCfg>(CfgType::Level, 2), nullptr);
    EXPECT_EQ(cfg->Get<CurveObjTable>(CfgType::CurveObj, 3), nullptr);
    EXPECT_EQ(cfg->Get<LevelCfg>(CfgType::CurveRotate, 1), nullptr);

    // Destroy takes effect with the next frame, so a step is needed before Instance is empty.
    engine::Destroy(&cfg->node());
    engine.Step(0.02);
    EXPECT_EQ(CfgMgr::Instance.Get(), nullptr);
}

TEST_F(CfgMgrTest, DifficultyRangesLoadExactlyTheirSegmentFiles) {
    WriteMinimalTables();
    // Difficulty 1 covers segment 5 alone. Difficulty 2 starts at 9 and ends at 8, an empty range
    // that loads nothing and is no error.
    Write("Cfg/路段总配置表",
          R"~([{"ID":"1","StartCfgID":"5","EndCfgID":"5"},{"ID":"2","StartCfgID":"9","EndCfgID":"8"}])~");
    // Files also exist just outside both ranges, so reading one too many would show up as an extra
    // segment instead of a missing file.
    for (int id : {4, 5, 6, 8, 9}) {
        // The lane stays within 1 to 5: id 4 gives 5, id 5 gives 1 and id 9 gives 5.
        Write("Cfg/CurveObjCfg/路段物体配置表" + std::to_string(id),
              Rows({ObjRow(1, "Cube2_Cell", "30.0", id % 5 + 1)}));
    }
    CfgMgr* cfg = CreateCfgMgr();
    EXPECT_FALSE(cfg->IsLoadFailed());
    EXPECT_THAT(Ids(cfg->curvesObjCfgDic), ElementsAre(5));
}

TEST_F(CfgMgrTest, AFailingTableStopsTheLoadKeepingTheRowsBeforeTheError) {
    struct Case {
        const char* name;
        const char* path; // the failing table
        std::string text;
        std::string reason; // part of the error line
        size_t rowsKept;    // rows of the failing table kept
    };
    // Two kinds of failure. When the text as a whole is bad (not JSON, not an array, nested too
    // deep), no row is kept, even if a good one comes first. When a single row is bad, the rows
    // before it stay: with the ids 1, 2, 1, 3 the second 1 fails, two rows are kept and 3 is never
    // reached.
    const Case cases[] = {
        {"id written as a number", "Cfg/关卡配置表",
         Rows({testsupport::LevelRow(1, "(1,2)", "(0,0,0)"),
               R"~({"ID":2,"InitSpeed":"1","AiAmount":"9","AiSpeedRandomList":"30%40%30","DoorPos":"1",)~"
               R"~("EndPoint":"1","SmallRoadList":"(1,2)","GoldAssignList":"(0,0,0)"})~"}),
         "\"ID\" is not a JSON string", 1},
        {"number that does not parse", "Cfg/路段弯曲配置表",
         R"~([{"ID":"1","CurveRotates":"(1,0)"},{"ID":"2","CurveRotates":"(left,0)"}])~", "left", 1},
        {"missing key", "Cfg/路段弯曲配置表", R"~([{"ID":"1","CurveRotates":"(1,0)"},{"ID":"2"}])~",
         "\"CurveRotates\" is missing", 1},
        {"repeated id", "Cfg/Language/English/界面文字配置表",
         R"~([{"ID":"1","Word":"a"},{"ID":"2","Word":"b"},{"ID":"1","Word":"c"},{"ID":"3","Word":"d"}])~",
         "two rows have the id 1", 2},
        {"not an array", "Cfg/Language/English/商品2", R"~({"ID":"1"})~", "not a JSON array", 0},
        {"not JSON", "Cfg/Language/English/关卡名称", R"~([{"ID":"1","Name":"a"},)~", "not JSON", 0},
        {"nested 100,000 levels deep", "Cfg/Language/English/关卡名称",
         "[{\"ID\":\"1\",\"Name\":" + std::string(100000, '[') + std::string(100000, ']') + "}]",
         "nests deeper than 64 levels", 0},
        {"an element that is not an object", "Cfg/Language/English/国家",
         R"~([{"ID":"101","Name":"a","Explain":"x"},"102"])~", "not a JSON object", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFreshRoot(c.name);
        WriteMinimalTables();
        Write(c.path, c.text);
        // The fixture serves all the cases, so the count starts again here. After a failed load it
        // must still be 0.
        finishCount = 0;
        LogCapture log;
        CfgMgr* cfg = CreateCfgMgr();

        EXPECT_TRUE(cfg->IsLoadFailed());
        EXPECT_EQ(cfg->FailedCfgPath(), c.path);
        EXPECT_THAT(cfg->FailedReason(), HasSubstr(c.reason));
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 std::string("配置表") + c.path + "读取出错:" + cfg->FailedReason()));
        EXPECT_EQ(finishCount, 0);
        // The tables before it are complete, the failing one keeps its first rows, the rest are empty.
        EXPECT_EQ(cfg->curvesObjCfgDic.size(), 2u);
        // The gift table comes after every table broken here, so it is empty in all the cases.
        EXPECT_TRUE(cfg->giftItemCfgDic.empty());
        const std::string path = c.path;
        // Each branch checks the rows kept in the failing table, and some also check a neighbour
        // in the load order: levels come before bends, bends before words, and level names before
        // countries.
        if (path == "Cfg/关卡配置表") {
            EXPECT_EQ(cfg->levelCfgDic.size(), c.rowsKept);
            EXPECT_TRUE(cfg->curveRotateCfgDic.empty());
        } else if (path == "Cfg/路段弯曲配置表") {
            EXPECT_EQ(cfg->curveRotateCfgDic.size(), c.rowsKept);
            EXPECT_TRUE(cfg->uiWordCfgDic.empty());
        } else if (path.ends_with("界面文字配置表")) {
            EXPECT_EQ(cfg->uiWordCfgDic.size(), c.rowsKept);
        } else if (path.ends_with("商品2")) {
            EXPECT_EQ(cfg->mallItemCfgDic.size(), c.rowsKept);
        } else if (path.ends_with("关卡名称")) {
            EXPECT_EQ(cfg->levelNameCfgDic.size(), c.rowsKept);
        } else if (path.ends_with("国家")) {
            EXPECT_EQ(cfg->countryNameCfgDic.size(), c.rowsKept);
            EXPECT_EQ(cfg->levelNameCfgDic.size(), 1u);
        }
        // Removes the manager at once, without waiting for a frame, before the next case creates
        // its own.
        engine::DestroyImmediate(&cfg->node());
    }
}

TEST_F(CfgMgrTest, SegmentTablesFailOnAMissingFileOrARangeCoveredTwice) {
    struct Case {
        const char* name;
        const char* ranges;
        const char* failedPath;
        const char* reason;
        std::vector<int> segmentsKept;
    };
    // A segment is entered in the table before its file is read, so the missing segment 3 is still
    // listed among those kept. In the overlap, segment 2 is already loaded for difficulty 1 when
    // difficulty 2 asks for it again.
    const Case cases[] = {
        {"missing file",
         R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"3"}])~",
         "Cfg/CurveObjCfg/路段物体配置表3",
         "missing",
         {1, 2, 3}},
        {"overlap",
         R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"2"},{"ID":"2","StartCfgID":"2","EndCfgID":"2"}])~",
         "Cfg/CurveObjCfg/路段物体配置表2",
         "two difficulties",
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFreshRoot(c.name);
        WriteMinimalTables();
        Write("Cfg/路段总配置表", c.ranges);
        LogCapture log;
        CfgMgr* cfg = CreateCfgMgr();
        EXPECT_TRUE(cfg->IsLoadFailed());
        // The failure names the segment's file, even where the fault lies in the table of ranges.
        EXPECT_EQ(cfg->FailedCfgPath(), c.failedPath);
        EXPECT_THAT(cfg->FailedReason(), HasSubstr(c.reason));
        EXPECT_EQ(Ids(cfg->curvesObjCfgDic), c.segmentsKept);
        // Levels load after the segments, so they are never reached.
        EXPECT_TRUE(cfg->levelCfgDic.empty());
        engine::DestroyImmediate(&cfg->node());
    }
}

TEST_F(CfgMgrTest, PerLanguageTablesComeFromTheFolderOfTheLanguageInUse) {
    WriteMinimalTables();
    for (const char* lan : {"English", "Chinese", "Japanese"}) {
        SCOPED_TRACE(lan);
        const auto language = std::string(lan) == "English"   ? LocalLanguage::English
                              : std::string(lan) == "Chinese" ? LocalLanguage::Chinese
                                                              : LocalLanguage::Japanese;
        CommonFunc::SetUseLanguage(language);
        // The first argument tells whether the table has a version per language. If not, the path
        // has no language folder.
        EXPECT_EQ(CfgMgr::GetCfgPath(true, "商品2"), std::string("Cfg/Language/") + lan + "/商品2");
        EXPECT_EQ(CfgMgr::GetCfgPath(false, "关卡配置表"), "Cfg/关卡配置表");
        CfgMgr* cfg = CreateCfgMgr();
        EXPECT_EQ(cfg->Get<UIWordCfg>(CfgType::UIWord, 1)->Word, lan);
        EXPECT_EQ(cfg->Get<MallItemCfg>(CfgType::MallItem, 101)->name, lan);
        EXPECT_EQ(cfg->Get<LevelNameCfg>(CfgType::LevelName, 1)->name, lan);
        EXPECT_EQ(cfg->Get<CountryNameCfg>(CfgType::CountryName, 101)->name, lan);
        EXPECT_EQ(cfg->Get<GiftItemCfg>(CfgType::GiftItem, 1001)->intruduce, lan);
        EXPECT_EQ(cfg->levelCfgDic.size(), 1u);
        engine::DestroyImmediate(&cfg->node());
    }
    EXPECT_EQ(CfgMgr::CurveObjCfgName(12), "CurveObjCfg/路段物体配置表12");
}

TEST_F(CfgMgrTest, FirstRunSettlesTheLanguageFromTheDeviceWhileLoading) {
    struct Case {
        const char* locale;
        int stored;
        const char* word;
    };
    // Traditional Chinese also counts as Chinese, and a language the game lacks, here Korean,
    // falls back to English. The stored numbers are 0 for English, 1 for Chinese and 2 for
    // Japanese.
    const Case cases[] = {
        {"zh_TW.UTF-8", 1, "Chinese"}, {"ko_KR.UTF-8", 0, "English"}, {"ja_JP", 2, "Japanese"}};
    WriteMinimalTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Without this, the language stored by the previous case would be used and the locale
        // would not be asked.
        prefs.DeleteAll();
        engine::Device::Global().SetLocaleOverride(c.locale);
        CfgMgr* cfg = CreateCfgMgr();
        // The default of -1 tells "nothing stored" apart from English, which is 0.
        EXPECT_EQ(prefs.GetInt(CommonFunc::UseLanguage, -1), c.stored);
        EXPECT_EQ(cfg->Get<UIWordCfg>(CfgType::UIWord, 1)->Word, c.word);
        engine::DestroyImmediate(&cfg->node());
    }
}

TEST_F(CfgMgrTest, LanguageChangesReloadEveryTableWithNewRows) {
    WriteMinimalTables();
    CfgMgr* cfg = CreateCfgMgr();
    // These rows are held across the reloads on purpose, to see that replacing the tables leaves
    // them alive and unchanged.
    const auto englishWord = cfg->Get<UIWordCfg>(CfgType::UIWord, 1);
    const auto firstLevel = cfg->Get<LevelCfg>(CfgType::Level, 1);
    const auto firstSegment = cfg->Get<CurveObjTable>(CfgType::CurveObj, 1);

    CommonFunc::SetUseLanguage(LocalLanguage::Japanese);
    ASSERT_TRUE(cfg->LoadConfigs());
    CommonFunc::SetUseLanguage(LocalLanguage::Chinese);
    ASSERT_TRUE(cfg->LoadConfigs());

    // One from creation and one from each LoadConfigs. Setting the language does not load anything
    // by itself.
    EXPECT_EQ(finishCount, 3);
    EXPECT_EQ(cfg->Get<UIWordCfg>(CfgType::UIWord, 1)->Word, "Chinese");
    EXPECT_EQ(cfg->Get<GiftItemCfg>(CfgType::GiftItem, 1001)->intruduce, "Chinese");
    // Rows taken before keep their values; the tables hold new rows, the same-language ones equal.
    EXPECT_EQ(englishWord->Word, "English");
    // Compares pointers, not contents: even a table without a language gets new row objects on
    // each load.
    EXPECT_NE(cfg->Get<LevelCfg>(CfgType::Level, 1), firstLevel);
    EXPECT_EQ(cfg->Get<LevelCfg>(CfgType::Level, 1)->GoldAssignList.size(),
              firstLevel->GoldAssignList.size());
    EXPECT_NE(cfg->Get<CurveObjTable>(CfgType::CurveObj, 1), firstSegment);
    EXPECT_EQ(firstSegment->Get(1)->objType, ObjType::Cube2_Cell);
}

TEST_F(CfgMgrTest, AReloadThatFailsLeavesTheLaterTablesWithThePreviousLanguage) {
    WriteMinimalTables();
    // The second row has no name, so the load fails in the middle of this table, after its first
    // row.
    WriteLanguageTable("Japanese", "关卡名称", R"~([{"ID":"1","Name":"Japanese"},{"ID":"2"}])~");
    CfgMgr* cfg = CreateCfgMgr();
    ASSERT_FALSE(cfg->IsLoadFailed());

    CommonFunc::SetUseLanguage(LocalLanguage::Japanese);
    EXPECT_FALSE(cfg->LoadConfigs());
    // Still only the event from creation, as the failed reload announces nothing.
    EXPECT_EQ(finishCount, 1);
    EXPECT_EQ(cfg->FailedCfgPath(), "Cfg/Language/Japanese/关卡名称");
    // The manager now holds a mixture: tables before the failure are Japanese, the failing one has
    // its first Japanese row, and those after it are still English. Code that ignores the false
    // result would show both languages.
    EXPECT_EQ(cfg->Get<MallItemCfg>(CfgType::MallItem, 101)->name, "Japanese");
    EXPECT_EQ(cfg->Get<LevelNameCfg>(CfgType::LevelName, 1)->name, "Japanese");
    EXPECT_EQ(cfg->Get<CountryNameCfg>(CfgType::CountryName, 101)->name, "English");
    EXPECT_EQ(cfg->Get<GiftItemCfg>(CfgType::GiftItem, 1001)->intruduce, "English");

    // Once the table is mended, the next full load clears the failure.
    WriteLanguageTable("Japanese", "关卡名称", R"~([{"ID":"1","Name":"Japanese"}])~");
    // The load starts again from the first table and does not resume at the failed one. Success
    // also empties the failed path.
    EXPECT_TRUE(cfg->LoadConfigs());
    EXPECT_FALSE(cfg->IsLoadFailed());
    EXPECT_EQ(cfg->FailedCfgPath(), "");
    // The count is one from creation and one from the load that succeeded.
    EXPECT_EQ(finishCount, 2);
}
