#pragma once
// A road skin's row of the shop: picture, name, in-use mark and its buy button (gold or adverts).

#include <memory>

#include "engine/Handle.h"
#include "ui/screens/shop/ShopItemBase.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class MallItemCfg;

class RoadItem : public ShopItemBase {
public:
    engine::Handle<engine::Node> isUsingLabel;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Node> buyBtn;
    engine::Handle<engine::Node> goldBg;
    engine::Handle<engine::Node> goldLabel;
    engine::Handle<engine::Node> adLabel;
    // The item's own image, showing the road.
    engine::Handle<engine::Image> image;
    std::shared_ptr<const MallItemCfg> itemCfg;

    void Init(const MallItemCfg& cfg) override;
    void Refresh() override;
    void OnUseBtn();
    void OnBuyBtn();
};
