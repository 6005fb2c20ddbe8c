#pragma once
// A pack of the gift box: its name, contents, count and price; a press buys it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class GiftItemCfg;

class GiftItem : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> itemImgList;
    // Each inside its own holder (the label's parent).
    std::vector<engine::Handle<engine::Text>> itemCntTextList;
    engine::Handle<engine::Text> giftNameText;
    engine::Handle<engine::Text> giftCnt;
    engine::Handle<engine::Text> priceText;
    // Content pictures: shield, recover, no ads, gold, trial card.
    std::vector<std::string> itemSprList;
    std::shared_ptr<const GiftItemCfg> itemCfg;

    void Init(const GiftItemCfg& cfg);
    void OnBuyBtn();
};
