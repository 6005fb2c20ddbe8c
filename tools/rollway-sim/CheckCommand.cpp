// check: loads every table in each language and prints {"ok":bool,"problems":[{"file","row",
// "problem"},...]}; the exit code is 1 when there is a problem. Every error line the loader writes
// counts as a problem of the table being read at the time.
#include <cstdio>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "config/CfgChecker.h"
#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "framework/CommonFunc.h"

namespace {

// Turns the loader's error lines into problems while they still go to stderr.
class LoaderLines final : public engine::LogSink {
public:
    LoaderLines(CfgChecker& checker, const CfgMgr*& cfg) : checker_(checker), cfg_(cfg) {
        engine::Log::AddSink(this);
    }
    ~LoaderLines() override { engine::Log::RemoveSink(this); }
    LoaderLines(const LoaderLines&) = delete;
    LoaderLines& operator=(const LoaderLines&) = delete;

    void Write(engine::LogLevel level, std::string_view text) override {
        if (level == engine::LogLevel::Error) {
            checker_.Add({cfg_ != nullptr ? cfg_->LoadingCfgPath() : "", 0, std::string(text)});
        }
    }

private:
    CfgChecker& checker_;
    const CfgMgr*& cfg_;
};

// Every country has its two flag pictures among the built assets (the ids are the same in every
// language).
void CheckFlags(const CfgMgr& cfg, CfgChecker& checker) {
    for (const auto& [id, row] : cfg.countryNameCfgDic) {
        for (const std::string& picture :
             {"UI/Flag/" + std::to_string(id), "UI/FlagBall/flagball-" + std::to_string(id)}) {
            if (!engine::Resources::Global().ResolveFile(picture, {".png"})) {
                checker.Add({cfg.GetCfgPath(true, "国家"), id,
                             "country " + row->name + " has no flag picture " + picture});
            }
        }
    }
}

} // namespace

int CheckCommand(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "check: unknown argument %s\n", args.front().c_str());
        return 2;
    }
    engine::Engine engine;
    CfgChecker checker;
    const CfgMgr* current = nullptr;
    LoaderLines lines(checker, current);

    // The manager's first load (in its Awake) is in English; then it reloads in each other language.
    CfgMgr* cfg = nullptr;
    for (const LocalLanguage lan :
         {LocalLanguage::English, LocalLanguage::Chinese, LocalLanguage::Japanese}) {
        CommonFunc::SetUseLanguage(lan);
        if (cfg == nullptr) {
            // The manager loads in Awake; point the sink at it before that can log.
            engine::Node* node = engine::Node::Create("CfgMgr");
            node->SetActive(false);
            cfg = node->AddComponent<CfgMgr>();
            current = cfg;
            node->SetActive(true);
        } else {
            cfg->LoadConfigs();
        }
        if (cfg->IsLoadFailed()) {
            // The failure's own line is already a problem; the checks need complete tables.
            continue;
        }
        checker.Check(*cfg, lan);
        if (lan == LocalLanguage::English) {
            CheckFlags(*cfg, checker);
        }
    }
    checker.Finish();

    std::printf("%s\n", checker.ReportJson().c_str());
    return checker.Problems().empty() ? 0 : 1;
}
