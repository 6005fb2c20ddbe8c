#include "ui/common/UIWordItem.h"

#include "config/WordLookup.h"
#include "framework/EventClass.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

void UIWordItem::Start() {
    UpdateShow();
    loaded_ = EventClass::OnFinishLoadCfgs.Connect([this] { UpdateShow(); });
}

void UIWordItem::OnDestroy() {
    loaded_.Disconnect();
}

void UIWordItem::UpdateShow() {
    if (auto* label = node().GetComponent<engine::Text>()) {
        label->SetText(WordLookup::RawWord(wordId));
    }
}
