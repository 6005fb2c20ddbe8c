/*
 * Recolours the entry's label on every update from its toggle's state; a missing toggle counts as
 * off.
 */
#include "ui/screens/settings/SwitchLanguageItem.h"

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

void SwitchLanguageItem::Update() {
    engine::Text* text = contentText.Get();
    if (text == nullptr) {
        return;
    }
    const engine::Toggle* toggle = itemToggle.Get();
    text->color = toggle != nullptr && toggle->isOn() ? selectedColor : unSelectColor;
}
