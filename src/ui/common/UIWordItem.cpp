/*
 * Fills the label through UpdateShow at start, after a table load and whenever SetValue changes
 * the value. A value that is not empty takes the place of the word's {0}, or follows the word if
 * it has none.
 */
#include "ui/common/UIWordItem.h"

#include "config/WordLookup.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"

void UIWordItem::Start() {
    UpdateShow();
    loaded_ = EventClass::OnFinishLoadCfgs.Connect([this] { UpdateShow(); });
}

void UIWordItem::OnDestroy() {
    // The listener holds this component's bare pointer, so it must not outlive it.
    loaded_.Disconnect();
}

void UIWordItem::UpdateShow() {
    if (auto* label = node().GetComponent<engine::Text>()) {
        label->SetText(value.empty() ? WordLookup::RawWord(wordId) : CommonFunc::UIWordWith(wordId, value));
    }
}

void UIWordItem::SetValue(const std::string& shown) {
    value = shown;
    UpdateShow();
}
