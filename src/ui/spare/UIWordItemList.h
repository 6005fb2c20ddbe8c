#pragma once
// UIWordItemList — refreshes the word labels of a container after every full table load, listening
// from its creation, so labels that have never been active (and so never started) follow the
// language too.

#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/UIWordItem.h"

class UIWordItemList : public engine::Component {
public:
    UIWordItemList();
    ~UIWordItemList() override;

    std::vector<engine::Handle<UIWordItem>> items;

    void OnDestroy() override;

    // UpdateShow on every item, in list order; items already gone are skipped.
    void OnUpdateShowWordItems();

private:
    engine::Connection loaded_;
};
