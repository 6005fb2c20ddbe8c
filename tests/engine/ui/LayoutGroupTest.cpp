// Layout groups place their children by padding, spacing and alignment.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using uitest::ExpectRect;

class LayoutGroupTest : public uitest::UiFixture {
protected:
    // A 200 x 100 group whose lower-left corner is at (100, 300) on the screen.
    engine::RectTransform* Group() {
        return Element("Group", {0, 0}, {0, 0}, {0, 0}, {100, 300}, {200, 100});
    }
    engine::RectTransform* Child(engine::RectTransform* group, glm::vec2 size) {
        return Box("Child", {0, 0}, size, &group->node());
    }
};

TEST_F(LayoutGroupTest, HorizontalRowFollowsPaddingSpacingAndAlignment) {
    struct Case {
        engine::TextAnchor alignment;
        float firstX, firstY, secondY;
    };
    // Children 30 x 20 and 40 x 40, spacing 10, padding left 5 right 15 top 10 bottom 20: the row
    // is 80 wide inside a 180 x 70 area starting at (105, 320).
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, 105, 370, 350},
        {engine::TextAnchor::MiddleCenter, 155, 345, 335},
        {engine::TextAnchor::LowerRight, 205, 320, 320},
    };
    for (const Case& c : cases) {
        auto* group = Group();
        auto* layout = group->node().AddComponent<engine::HorizontalLayoutGroup>();
        layout->spacing = 10;
        layout->padding = {5, 15, 10, 20};
        layout->childAlignment = c.alignment;
        auto* a = Child(group, {30, 20});
        auto* b = Child(group, {40, 40});
        Child(group, {50, 50})->node().SetActive(false); // inactive children take no place
        canvas->UpdateLayout();
        SCOPED_TRACE(static_cast<int>(c.alignment));
        ExpectRect(a->ScreenRect(), c.firstX, c.firstY, 30, 20);
        ExpectRect(b->ScreenRect(), c.firstX + 40, c.secondY, 40, 40);
        group->node().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, VerticalColumnRunsTopDown) {
    auto* group = Group();
    auto* layout = group->node().AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->padding = {10, 0, 10, 0};
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    auto* a = Child(group, {50, 20});
    auto* b = Child(group, {30, 30});
    canvas->UpdateLayout();
    ExpectRect(a->ScreenRect(), 180, 370, 50, 20);
    ExpectRect(b->ScreenRect(), 190, 335, 30, 30);
}

TEST_F(LayoutGroupTest, GridFillsRowsAndFitsColumnsToTheWidth) {
    struct Case {
        engine::GridLayoutGroup::Constraint constraint;
        int count;
        int expectedColumns;
    };
    // Cells 40 x 30 with spacing 10 in a 200-wide group: four fit (4·40 + 3·10 = 190).
    const Case cases[] = {
        {engine::GridLayoutGroup::Constraint::Flexible, 0, 4},
        {engine::GridLayoutGroup::Constraint::FixedColumnCount, 3, 3},
        {engine::GridLayoutGroup::Constraint::FixedRowCount, 3, 2},
    };
    for (const Case& c : cases) {
        auto* group = Group();
        auto* grid = group->node().AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {40, 30};
        grid->spacing = {10, 5};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        std::vector<engine::RectTransform*> cells;
        for (int i = 0; i < 6; ++i) {
            cells.push_back(Child(group, {1, 1}));
        }
        canvas->UpdateLayout();
        SCOPED_TRACE(c.expectedColumns);
        EXPECT_EQ(grid->ColumnsFor(6), c.expectedColumns);
        const int cols = c.expectedColumns;
        ExpectRect(cells[0]->ScreenRect(), 100, 370, 40, 30);
        ExpectRect(cells[1]->ScreenRect(), 150, 370, 40, 30);
        // The first cell of the second row.
        ExpectRect(cells[static_cast<size_t>(cols)]->ScreenRect(), 100, 335, 40, 30);
        group->node().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsTheElementToItsGroup) {
    // A list hanging from the group's top edge, as a scroll view's content does.
    auto* list = Element("List", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}, &Group()->node());
    auto* column = list->node().AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 4;
    column->padding = {0, 0, 6, 6};
    auto* fitter = list->node().AddComponent<engine::ContentSizeFitter>();
    for (int i = 0; i < 5; ++i) {
        Child(list, {50, 20});
    }
    canvas->UpdateLayout();
    // 5 rows of 20, 4 gaps of 4, 12 of padding: 128 high, the top edge kept; the width untouched.
    ExpectRect(list->ScreenRect(), 100, 272, 200, 128);
    EXPECT_EQ(column->PreferredSize(), glm::vec2(50, 128));

    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(list->ScreenRect().width, 50);
}

} // namespace
