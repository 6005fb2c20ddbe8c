#pragma once
// A shop cell (SkinItem, RoadItem): it shows one item and refreshes on every change of the shop.

#include <memory>

#include "engine/Handle.h"
#include "engine/core/Component.h"

class MallItemCfg;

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
