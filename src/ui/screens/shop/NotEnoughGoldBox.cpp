/*
 * Shows the advert's gold amount on start and closes on either button; the watch button goes on to
 * ask the bridge for an advert, whose success callback shows and pays the gold.
 */
#include "ui/screens/shop/NotEnoughGoldBox.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

void NotEnoughGoldBox::Start() {
    if (addGoldText && UserManager::Ins != nullptr) {
        addGoldText->SetText("+" + std::to_string(UserManager::Ins->watchOneRewardGold));
    }
}

void NotEnoughGoldBox::OnWatchADBtn() {
    node().engine().Destroy(node());
    AllSdkManager* sdk = AllSdkManager::Ins;
    if (sdk == nullptr) {
        return;
    }
    // The box is already given up for destruction here, so the callbacks capture nothing of it and
    // fetch UserManager anew when the answer comes.
    sdk->ShowRewardAD(
        [] {
            if (UserManager* hub = UserManager::Ins) {
                hub->ShowGetItem(2, hub->watchOneRewardGold);
                hub->ChangeGold(hub->watchOneRewardGold);
            }
        },
        [] {
            if (UserManager* hub = UserManager::Ins) {
                hub->ShowHint("NO ADS");
            }
        });
}

void NotEnoughGoldBox::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Gold counter ----
