/*
 * Picks the picture for the player's language in Start, and again on each config load while
 * enabled.
 */
#include "ui/spare/ImgWordItem.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "framework/EventClass.h"
#include "profile/UserManager.h"

void ImgWordItem::OnEnable() {
    // The callback holds this, so OnDisable has to disconnect it.
    loaded_ = EventClass::OnFinishLoadCfgs.Connect([this] { RefreshInfo(); });
}

void ImgWordItem::Start() {
    RefreshInfo();
}

void ImgWordItem::OnDisable() {
    loaded_.Disconnect();
}

void ImgWordItem::RefreshInfo() {
    auto* image = node().GetComponent<engine::Image>();
    if (image == nullptr || sprList.empty()) {
        return;
    }
    const LocalLanguage language =
        UserManager::Ins != nullptr ? UserManager::Ins->languageID : LocalLanguage::English;
    // A negative id becomes a huge size_t, so the single check below catches both ends and falls
    // back to picture 0.
    size_t index = static_cast<size_t>(static_cast<int>(language));
    if (index >= sprList.size()) {
        index = 0;
    }
    image->SetSprite(sprList[index]);
    image->SetNativeSize();
}
