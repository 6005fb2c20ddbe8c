#pragma once
// A row of children, left to right, `spacing` apart; each keeps its size.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    void Apply() override;
    glm::vec2 PreferredSize() const override;
};

} // namespace engine
