#pragma once
// The shop pop-up and its items. Two tabs: ball skins (ids 101 and above) and road skins (ids
// 1-99); id 100 is in neither. Each item is unlocked one way, by its itemType: gold (1), watched
// rewarded adverts (2) or shares (3). An item's state follows from the profile alone (owned, in use,
// watched-advert count), and every change of it raises OnRefreshMallBoxEvent, on which every shown
// item refreshes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "ui/panels/PanelInit.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class MallItemCfg;
class UIWordItem;

namespace mall {
// The pictures of an item: ball skins "UI/Mall/MallItem/item_motor_<id>", road skins
// "UI/Mall/MallItem/<id>"; none for id 100.
std::string ItemPicture(int id);
// Rewarded adverts watched towards item id (kept across restarts in the profile).
int WatchedCount(int id);
bool IsOwned(int id);
} // namespace mall

class ShopItemBase : public engine::Component {
public:
    virtual void Init(const MallItemCfg& cfg) = 0;
    virtual void Refresh() = 0;

protected:
    // The advert way: with fewer watched adverts than the cost, asks for one; each one watched is
    // counted (and stored), and when the count reaches the cost the item is bought and put into use
    // by useItem. With enough already watched it is bought and put into use at once. A failed
    // advert does nothing here (the bridge shows its no-ads tip); without a bridge nothing happens.
    void UnlockByAdverts(std::shared_ptr<const MallItemCfg> item, void (*useItem)(int id));
};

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

// The gold purchase confirmation.
class BuySkinBox : public engine::Component, public IPanelInitMallItem {
public:
    engine::Handle<engine::Image> skinObj;
    engine::Handle<engine::Image> roadObj;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> priceText;
    // "Unlock {0}?" with the item's name.
    engine::Handle<UIWordItem> titleWord;
    std::shared_ptr<const MallItemCfg> itemCfg;

    void InitInfo(const MallItemCfg& item) override;
    void OnBuyBtn();
    void OnExitBtn();
};

// Trades one rewarded advert for watchOneRewardGold gold.
class NotEnoughGoldBox : public engine::Component {
public:
    engine::Handle<engine::Text> addGoldText;

    void Start() override;
    void OnWatchADBtn();
    void OnExitBtn();
};

// The player's gold, kept current while enabled.
class GoldItemPanel : public engine::Component {
public:
    engine::Handle<engine::Text> goldText;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowGold();
    engine::Connection changed_;
};
