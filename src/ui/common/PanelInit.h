#pragma once
// What the pop-up host hands a pop-up it has just made. A pop-up's main component takes the form
// its row of the host's table gives (the country or flag id, the shop item, the gift pack, or an
// item kind with a count); the host finds it on the pop-up's root by these interfaces.

class MallItemCfg;
class GiftItemCfg;

class IPanelInitId {
public:
    virtual ~IPanelInitId() = default;
    virtual void InitInfo(int id) = 0;
};

class IPanelInitMallItem {
public:
    virtual ~IPanelInitMallItem() = default;
    virtual void InitInfo(const MallItemCfg& item) = 0;
};

class IPanelInitGiftItem {
public:
    virtual ~IPanelInitGiftItem() = default;
    virtual void InitInfo(const GiftItemCfg& pack) = 0;
};

class IPanelInitItemCount {
public:
    virtual ~IPanelInitItemCount() = default;
    virtual void InitInfo(int itemKind, int count) = 0;
};
