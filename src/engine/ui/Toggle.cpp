/*
 * Changes a toggle's state and keeps its group in step. A click goes through SetIsOn, which stores
 * the state, updates the graphic, lets the group turn its other toggles off and only then tells
 * the listeners. The group holds raw pointers, so a toggle unregisters when it changes group or is
 * destroyed.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) {
        g->Unregister(*this);
    }
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) {
        old->Unregister(*this);
    }
    group_ = group;
    if (group != nullptr) {
        group->Register(*this);
        // A toggle that joins while on wins: the others in the group go off.
        if (isOn_) {
            group->NotifyToggleOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    isOn_ = on;
    ShowGraphic();
    if (on) {
        if (ToggleGroup* g = group_.Get()) {
            g->NotifyToggleOn(*this);
        }
    }
    if (notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::OnPointerClick(PointerEventData& /*e*/) {
    if (!IsInteractable()) {
        return;
    }
    if (isOn_ && group_ && !group_->allowSwitchOff) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn_);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Iterates over a copy, since SetIsOn runs listeners that may register or unregister toggles
    // and so invalidate iterators into toggles_.
    const auto others = toggles_;
    for (Toggle* t : others) {
        if (t != &toggle && t->isOn()) {
            t->SetIsOn(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

} // namespace engine
