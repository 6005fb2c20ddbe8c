/*
 * Builds one GiftItem for each pack of the config table with an id above 2000, in a single pass in
 * Start; buying is left to the items.
 */
#include "ui/screens/gift/GiftBoxPanel.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AnalyticsSender.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/screens/gift/GiftItem.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/shop/MallItems.h"

void GiftBoxPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    // Without the table, the list's parent or a builder in the template there is nothing to list,
    // and the panel stays empty but can still be closed.
    if (cfg == nullptr || scrollviewContent == nullptr || !giftItemTemplate.build) {
        return;
    }
    for (const auto& [id, row] : cfg->giftItemCfgDic) {
        if (id <= 2000) {
            continue;
        }
        engine::Node* made = engine::Instantiate(giftItemTemplate, scrollviewContent.Get());
        made->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* item = made->GetComponent<GiftItem>()) {
            item->Init(*row);
        }
    }
}

void GiftBoxPanel::OnExitBtn() {
    node().engine().Destroy(node());
}
