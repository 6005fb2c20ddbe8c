// UserManager: the language switch.
#include "config/CfgMgr.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"

// Stores the chosen language and hands it to CommonFunc before the configs are loaded again.
void UserManager::ChangeLanguageID(LocalLanguage id) {
    languageID = id;
    CommonFunc::SetUseLanguage(id);
    if (CfgMgr* cfg = CfgMgr::Instance.Get()) {
        cfg->LoadConfigs();
    }
}
