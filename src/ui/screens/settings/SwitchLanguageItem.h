#pragma once
// SwitchLanguageItem — one entry of the language list: its label takes selectedColor while the
// entry's toggle is on, unSelectColor otherwise.

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
class Toggle;
} // namespace engine

class SwitchLanguageItem : public engine::Component {
public:
    engine::Handle<engine::Text> contentText;
    engine::Handle<engine::Toggle> itemToggle;
    engine::Color selectedColor{1.0f, 0.55f, 0.1f, 1.0f};
    engine::Color unSelectColor{0.25f, 0.25f, 0.3f, 1.0f};

    void Update() override;
};
