#pragma once
// A column of children, top to bottom, `spacing` apart; each keeps its size.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    void Apply() override;
    glm::vec2 PreferredSize() const override;
};

} // namespace engine
