#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false, clicking the one that is on
// leaves it on.

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // Turns the other toggles of the group off (they announce it).
    void NotifyToggleOn(Toggle& toggle);
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    bool AnyTogglesOn() const;

private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine
