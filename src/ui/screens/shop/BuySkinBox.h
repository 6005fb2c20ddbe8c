/*
 * Declares the box that is filled through IPanelInitMallItem and then either buys its item or
 * closes.
 */
#pragma once
// The gold purchase confirmation.

#include <memory>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class MallItemCfg;
class UIWordItem;

class BuySkinBox : public engine::Component, public IPanelInitMallItem {
public:
    engine::Handle<engine::Image> skinObj;
    engine::Handle<engine::Image> roadObj;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> priceText;
    // "Unlock {0}?" with the item's name.
    engine::Handle<UIWordItem> titleWord;
    // Null until InitInfo runs; OnBuyBtn then closes the box without buying.
    std::shared_ptr<const MallItemCfg> itemCfg;

    // Calling it again replaces the stored item and redraws the box.
    void InitInfo(const MallItemCfg& item) override;
    void OnBuyBtn();
    void OnExitBtn();
};
