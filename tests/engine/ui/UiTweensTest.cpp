// UI tween shortcuts through the engine's tween pass, and their end with their element.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

namespace {

using engine::Ease;

class UiTweensTest : public uitest::UiFixture {};

TEST_F(UiTweensTest, ShortcutsMoveTheirValueFromWhereItIsWhenTheyStart) {
    auto* rt = Box("Bar", {10, 20}, {100, 50});
    auto* image = rt->node().AddComponent<engine::Image>();
    image->color = engine::Color{1, 0, 0, 1};
    image->type = engine::Image::Type::Filled;
    engine::DOColor(*image, engine::Color{0, 0, 1, 1}, 1.0f).SetEase(Ease::Linear);
    engine::DOFillAmount(*image, 0.0f, 1.0f).SetEase(Ease::Linear);
    engine::DOAnchorPos(*rt, {110, 20}, 1.0f).SetEase(Ease::Linear);
    engine::DOAnchorPosY(*rt, 120, 1.0f).SetEase(Ease::Linear); // y only, over the whole move
    engine::DOSizeDelta(*rt, {200, 50}, 1.0f).SetEase(Ease::Linear);
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    EXPECT_FLOAT_EQ(image->color.b, 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(60, 70));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(150, 50));
    Step(2, 0.25);
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(110, 120));

    // A fade changes the alpha only, with the library's default ease.
    engine::DOFade(*image, 0.0f, 1.0f);
    Step(2, 0.25);
    EXPECT_FLOAT_EQ(image->color.a, 0.25f); // OutQuad at half-time: 0.75 of the way
    EXPECT_FLOAT_EQ(image->color.b, 1.0f);
}

TEST_F(UiTweensTest, DestroyingTheElementEndsItsTweensSilently) {
    auto* image = Box("Flag", {0, 0}, {10, 10})->node().AddComponent<engine::Image>();
    bool completed = false;
    engine::DOFade(*image, 0.0f, 1.0f).OnComplete([&] { completed = true; });
    Step(1, 0.25);
    engine.Destroy(image->node());
    Step(8, 0.25);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

} // namespace
