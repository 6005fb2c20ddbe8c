#pragma once
// Children in cells of cellSize, filled row by row from the top-left, `spacing` between cells.
// The column count fits the width (Flexible), is fixed, or follows from a fixed row count.

#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns used for this many children in the current rect.
    int ColumnsFor(int childCount) const;
    void Apply() override;
    glm::vec2 PreferredSize() const override;
};

} // namespace engine
