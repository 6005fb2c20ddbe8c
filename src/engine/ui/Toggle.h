#pragma once
// A switch flipped by a click. `graphic` (the check mark) is shown only while it is on.
// SetIsOn announces the change on onValueChanged unless told not to; setting the same value
// announces nothing.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    ~Toggle() override;

    Event<bool> onValueChanged;
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override { ShowGraphic(); }
    void OnDestroy() override { SetGroup(nullptr); }

private:
    void ShowGraphic();
    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

} // namespace engine
