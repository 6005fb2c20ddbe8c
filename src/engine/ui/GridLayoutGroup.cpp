/*
 * Arranges the children as one block of equal cells and aligns that block as a whole inside the
 * padding. Apply and PreferredSize derive columns and rows in the same way, so a change to one
 * formula belongs in the other too. When Flexible, the column count comes from the current width,
 * and so does the preferred height.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::ColumnsFor(int childCount) const {
    const int n = std::max(1, childCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        return std::max(1, constraintCount);
    case Constraint::FixedRowCount: {
        const int rows = std::max(1, constraintCount);
        // Division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
        return (n + rows - 1) / rows;
    }
    case Constraint::Flexible:
        break;
    }
    const float innerW = OwnSize().x - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    // The last column has no spacing after it, hence the extra one: width 320, cells 100 and
    // spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from being rounded down a
    // column.
    const int fit = step > 0.0f ? static_cast<int>(std::floor((innerW + spacing.x) / step + 0.001f)) : 1;
    return std::max(1, fit);
}

void GridLayoutGroup::Apply() {
    const auto children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    const int n = static_cast<int>(children.size());
    // Capped so that empty columns don't widen the block and shift its alignment.
    const int columns = std::min(ColumnsFor(n), n);
    const int rows = (n + columns - 1) / columns;
    const float blockW =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    const glm::vec2 own = OwnSize();
    const float innerW = own.x - padding.left - padding.right;
    const float innerH = own.y - padding.top - padding.bottom;
    const float startLeft = padding.left + (innerW - blockW) * AnchorX(childAlignment);
    // An anchor of 1 leaves the block at the top padding, 0 moves it down by all the spare height.
    const float startTop = padding.top + (innerH - blockH) * (1.0f - AnchorY(childAlignment));
    for (int i = 0; i < n; ++i) {
        const int col = i % columns;
        const int row = i / columns;
        Place(*children[static_cast<size_t>(i)],
              startLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
              startTop + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    const int n = static_cast<int>(LaidOutChildren().size());
    const glm::vec2 pad(padding.left + padding.right, padding.top + padding.bottom);
    // Must return here: zero children would make columns 0 and the division below invalid.
    if (n == 0) {
        return pad;
    }
    const int columns = std::min(ColumnsFor(n), n);
    const int rows = (n + columns - 1) / columns;
    return pad +
           glm::vec2(static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
}

} // namespace engine
