#pragma once
// A row of children, left to right, `spacing` apart; each keeps its size.

#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    void Apply() override;
};

} // namespace engine
