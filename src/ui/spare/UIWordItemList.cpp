#include "ui/spare/UIWordItemList.h"

#include "framework/EventClass.h"

UIWordItemList::UIWordItemList() {
    // In the constructor rather than Awake: a container that starts inactive wakes late, yet its
    // labels must follow a language change made meanwhile.
    loaded_ = EventClass::OnFinishLoadCfgs.Connect([this] { OnUpdateShowWordItems(); });
}

UIWordItemList::~UIWordItemList() {
    loaded_.Disconnect();
}

void UIWordItemList::OnDestroy() {
    loaded_.Disconnect();
}

void UIWordItemList::OnUpdateShowWordItems() {
    for (const auto& item : items) {
        if (UIWordItem* word = item.Get()) {
            word->UpdateShow();
        }
    }
}
