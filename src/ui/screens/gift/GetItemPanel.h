#pragma once
// The reward panel: what the player has just received; it closes itself after 2 s.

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

    void Awake() override;
    void Start() override;
    // Kind 2 gold, kind 1 contribution score.
    void InitInfo(int itemType, int itemCnt) override;
    void InitInfo(const MallItemCfg& cfg) override;
    void InitInfo(const GiftItemCfg& cfg) override;
    // The picture of slot i, or null.
    engine::Image* SlotPicture(int slot) const;

private:
    void ShowSlot(int slot, const std::string& picture, const std::string& label);
};
