/*
 * Writes the hub's gold count into a label at start and again on each gold change, listening only
 * between OnEnable and OnDisable.
 */
#include "ui/screens/shop/GoldItemPanel.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

void GoldItemPanel::Start() {
    ShowGold();
}

void GoldItemPanel::OnEnable() {
    if (UserManager::Ins != nullptr) {
        // The event's number is ignored, as ShowGold reads goldCnt itself.
        changed_ = UserManager::Ins->OnChangeGoldEvent.Connect([this](int) { ShowGold(); });
    }
}

void GoldItemPanel::OnDisable() {
    changed_.Disconnect();
}

void GoldItemPanel::ShowGold() {
    if (goldText && UserManager::Ins != nullptr) {
        goldText->SetText(std::to_string(UserManager::Ins->goldCnt));
    }
}
