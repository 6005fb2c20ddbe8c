// UserManager: the language switch.
#include "config/CfgMgr.h"
#include "config/UsedWordIds.h"
#include "engine/Log.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"

bool UserManager::ChangeLanguageID(LocalLanguage id) {
    CfgMgr* cfg = CfgMgr::Instance.Get();
    const LocalLanguage before = CommonFunc::GetUseLanguage();
    const LocalLanguage shownBefore = languageID;
    // The tables are read from the stored language's folder; what refreshes on the load reads languageID.
    languageID = id;
    CommonFunc::SetUseLanguage(id);
    if (cfg == nullptr || cfg->LoadConfigs()) {
        return true;
    }
    // A damaged table must not lock the player out at the next start: the old language stays.
    engine::Log::Warning("UserManager: the tables of the chosen language did not load; the language stays");
    languageID = shownBefore;
    CommonFunc::SetUseLanguage(before);
    if (!cfg->LoadConfigs()) {
        engine::Log::Error("UserManager: the tables of the language in use no longer load");
        return false;
    }
    ShowHint(CommonFunc::UIWord(kLanguageRefusedWord));
    return false;
}
