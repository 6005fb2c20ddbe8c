#pragma once
// An assets root in a temporary folder for table tests, with a store in memory and a fixed device
// language. Tests write small tables into it and create a CfgMgr, which loads them in its Awake.
// Header-only: only the test folders that link the config library include it.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "support/TempDir.h"

namespace testsupport {

// "[row, row, ...]"
inline std::string Rows(std::initializer_list<std::string> rows) {
    std::string text = "[";
    for (const std::string& row : rows) {
        text += (text.size() > 1 ? "," : "") + row;
    }
    return text + "]";
}

// One segment object row with every key.
inline std::string ObjRow(int id, const std::string& kind, const std::string& x, int lane,
                          const std::string& isMove = "0", const std::string& moveSpeed = "0.0") {
    return fmt::format(R"~({{"ID":"{}","ObjType":"{}","X_Distance":"{}","Y_Cell":"{}","IsMove":"{}",)~"
                       R"~("WaitMoveTime":"0.0","MoveSpeed":"{}"}})~",
                       id, kind, x, lane, isMove, moveSpeed);
}

// One level row; the lists as given.
inline std::string LevelRow(int id, const std::string& smallRoadList, const std::string& goldAssignList,
                            const std::string& aiSpeeds = "30%40%30", const std::string& endPoint = "340.0",
                            const std::string& aiAmount = "9") {
    return fmt::format(R"~({{"ID":"{}","InitSpeed":"12.0","AiAmount":"{}","AiSpeedRandomList":"{}",)~"
                       R"~("DoorPos":"370.0","EndPoint":"{}","SmallRoadList":"{}","GoldAssignList":"{}"}})~",
                       id, aiAmount, aiSpeeds, endPoint, smallRoadList, goldAssignList);
}

class CfgFixture : public ::testing::Test {
protected:
    CfgFixture() : root_(dir.Path()), savedRoot_(engine::Resources::Global().Root()) {
        engine::Resources::Global().SetRoot(root_);
        engine::PlayerPrefs::Install(&prefs);
        engine::Device::Global().SetLocaleOverride("en_US.UTF-8");
    }
    ~CfgFixture() override {
        engine::PlayerPrefs::Install(nullptr);
        engine::Resources::Global().SetRoot(savedRoot_);
        engine::Device::Global().SetLocaleOverride(std::nullopt);
    }

public:
    // path as the game names it: "Cfg/关卡配置表".
    void Write(const std::string& path, const std::string& text) {
        const auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Moves the assets root to a new, empty subfolder (one per case of a table of cases).
    void UseFreshRoot(const std::string& name) {
        root_ = dir.Path() / name;
        engine::Resources::Global().SetRoot(root_);
    }
    void WriteLanguageTable(const std::string& language, const std::string& name, const std::string& text) {
        Write("Cfg/Language/" + language + "/" + name, text);
    }

protected:
    // A small complete set: difficulty 1 = segments 1–2, two plain segments, one level, bends, and
    // the per-language tables in all three languages (each word names its language).
    void WriteMinimalTables() {
        Write("Cfg/路段总配置表", R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"2"}])~");
        Write("Cfg/CurveObjCfg/路段物体配置表1", Rows({ObjRow(1, "Cube2_Cell", "30.0", 2)}));
        Write("Cfg/CurveObjCfg/路段物体配置表2", Rows({ObjRow(1, "Cube1_Cell", "40.0", 4)}));
        Write("Cfg/关卡配置表", Rows({LevelRow(1, "(1,2)", "(3,1,2.0)")}));
        Write("Cfg/路段弯曲配置表",
              R"~([{"ID":"1","CurveRotates":"(1.0,0.5)"},{"ID":"2","CurveRotates":"(-1,0)"}])~");
        for (const char* lan : {"English", "Chinese", "Japanese"}) {
            WriteLanguageTable(lan, "界面文字配置表", fmt::format(R"~([{{"ID":"1","Word":"{}"}}])~", lan));
            WriteLanguageTable(lan, "商品2",
                               fmt::format(R"~([{{"ID":"101","PicName":"p","Name":"{}","Price":"10",)~"
                                           R"~("Cost":"10","itemType":"1"}}])~",
                                           lan));
            WriteLanguageTable(lan, "关卡名称", fmt::format(R"~([{{"ID":"1","Name":"{}"}}])~", lan));
            WriteLanguageTable(lan, "国家",
                               fmt::format(R"~([{{"ID":"101","Name":"{}","Explain":"CN"}}])~", lan));
            WriteLanguageTable(lan, "内购商品",
                               fmt::format(R"~([{{"ID":"1001","Name":"n","Intruduce":"{}","Cost":"1.0",)~"
                                           R"~("Price":"$1"}}])~",
                                           lan));
        }
    }

    // A manager on a new root; it has loaded when this returns.
    CfgMgr* CreateCfgMgr() { return engine::Node::Create("CfgMgr")->AddComponent<CfgMgr>(); }

    TempDir dir;
    engine::Prefs prefs; // never opened: values stay in memory
    engine::Engine engine;

private:
    std::filesystem::path root_;
    std::filesystem::path savedRoot_;
};

} // namespace testsupport
