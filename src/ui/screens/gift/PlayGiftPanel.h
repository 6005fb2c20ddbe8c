#pragma once
// The one-time offer panel (packs 1001 and 1002, recorded as owned once bought).

#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Text;
} // namespace engine
class GiftItemCfg;

class PlayGiftPanel : public engine::Component, public IPanelInitGiftItem {
public:
    std::vector<engine::Handle<engine::Text>> itemNameTextList;
    std::vector<engine::Handle<engine::Text>> itemIntroduceTextList;
    engine::Handle<engine::Text> priceText;
    // The pack's name ("Starter Pack") over its items.
    engine::Handle<engine::Text> packNameText;
    std::vector<std::string> nameStrList;
    std::vector<std::string> introduceStrList;
    std::shared_ptr<const GiftItemCfg> itemCfg;

    // Without an InitInfo before it starts, the panel shows gift::OfferPackId() (and closes when
    // both offers are owned).
    void Start() override;
    void InitInfo(const GiftItemCfg& pack) override;
    void OnBuyBtn();
    void OnExitBtn();

private:
    bool nativeAdShown_ = false;
};
