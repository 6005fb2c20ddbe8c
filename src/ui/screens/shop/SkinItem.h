#pragma once
// A ball skin's cell of the shop: picture, in-use mark, price or unlock mark.

#include <memory>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/screens/shop/ShopItemBase.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class MallItemCfg;

class SkinItem : public ShopItemBase {
public:
    engine::Handle<engine::Image> skinImg;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Node> curUseLabl;
    engine::Handle<engine::Node> goldBg;
    engine::Handle<engine::Node> adLabel;
    engine::Handle<engine::Node> shareLabel;
    std::shared_ptr<const MallItemCfg> itemCfg;

    void OnEnable() override;
    void OnDisable() override;
    void Init(const MallItemCfg& cfg) override;
    void Refresh() override;
    void OnBtnCallback();

private:
    // The share way: the shares counted reach the cost, so they are spent on the skin, which is
    // bought and put into use.
    void UnlockByShares();
    // Follows the share count; a share asked for from this item unlocks it once the count is enough.
    void OnStockChanged();
    engine::Connection stock_;
    bool sharePending_ = false;
};
