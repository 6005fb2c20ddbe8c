/*
 * Passes a click on to the onClick listeners while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*e*/) {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

} // namespace engine
