#pragma once
// The shop pop-up. Two tabs: ball skins (ids 101 and above) and road skins (ids
// 1-99); id 100 is in neither. Each item is unlocked one way, by its itemType: gold (1), watched
// rewarded adverts (2) or shares (3). An item's state follows from the profile alone (owned, in use,
// watched-advert count), and every change of it raises OnRefreshMallBoxEvent, on which every shown
// item refreshes.

#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "ui/screens/shop/ShopItemBase.h"

namespace engine {
class Node;
} // namespace engine

class MallBox : public engine::Component {
public:
    // The two tabs' item containers and item templates.
    engine::Handle<engine::Node> skinContent;
    engine::Handle<engine::Node> roadContent;
    engine::Template skinItemTemplate;
    engine::Template roadItemTemplate;
    std::vector<engine::Handle<engine::Node>> boxList;
    std::vector<engine::Handle<engine::Node>> titleList;
    // Tab-button states: element i is shown for tab i and for tab i - 2.
    std::vector<engine::Handle<engine::Node>> selectedBtnList;
    std::vector<engine::Handle<ShopItemBase>> itemList;
    int curMallIdx = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void RefreshBoxInfo(int idx);
    void OnBtnClick(int btnID);
    void OnExitBtn();

private:
    void RefreshShownItems();
    engine::Connection refresh_;
};
