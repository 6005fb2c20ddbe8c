#pragma once
// The reward panel: what the player has just received, on the kit's reward card (ui/kit/Prize.h):
// each prize's picture, amount and name. It closes itself after 2 s, or at once on Collect.

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class GiftItemCfg;
class MallItemCfg;

class GetItemPanel : public engine::Component,
                     public IPanelInitItemCount,
                     public IPanelInitMallItem,
                     public IPanelInitGiftItem {
public:
    static constexpr float kCloseAfter = 2.0f;
    // Six slots, each with its picture (the child "Pic"); hidden at creation.
    std::vector<engine::Handle<engine::Node>> itemList;
    std::vector<engine::Handle<engine::Text>> itemNameList;
    // Each slot's amount: slot 0's big gold number ("+4,800"), the others' count chips ("×10", "1 h").
    std::vector<engine::Handle<engine::Text>> itemCntList;

    void Awake() override;
    void Start() override;
    // Kind 2 gold, kind 1 contribution score.
    void InitInfo(int itemType, int itemCnt) override;
    void InitInfo(const MallItemCfg& cfg) override;
    void InitInfo(const GiftItemCfg& cfg) override;
    // The picture of slot i, or null.
    engine::Image* SlotPicture(int slot) const;
    void OnCollectBtn();

private:
    // Shows slot with its picture, name and amount (empty: the amount hides).
    void ShowSlot(int slot, const std::string& picture, const std::string& label, const std::string& amount);
};
