#pragma once
// A button: a click on it (press and release over it, not turned into a drag) runs its onClick
// listeners in the order they were added. Add one with onClick.Connect(fn) and keep the
// connection to remove it again (Disconnect), or RemoveAllListeners.

#include "engine/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    Connection AddListener(std::function<void()> fn) { return onClick.Connect(std::move(fn)); }
    void RemoveAllListeners() { onClick.DisconnectAll(); }

    void OnPointerClick(PointerEventData& e) override;
};

} // namespace engine
