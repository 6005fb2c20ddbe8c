// The UI pass's gathering and the pointer's hit test over a busy screen: a shop-like grid of 300
// items (image, icon and price label each) in a masked scroll view, laid out every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FixedFont.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontSource.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using bench::FixedFont;

// The screen both benchmarks share. The engine is a member, so it exists before the constructor
// body creates its first node.
struct Shop {
    engine::Engine engine;
    engine::Node* canvas = nullptr;

    Shop() {
        engine::Screen::SetSize(1080, 1920);
        // The font source is global to the process, so the destructor has to take this one out
        // again.
        engine::FontSource::SetGlobal(std::make_unique<FixedFont>());
        canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The reference size equals the screen size set above, which gives a scale of 1080 / 1080
        // = 1.
        canvas->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);
        engine::Node* view = engine::Node::Create("View", canvas);
        view->AddComponent<engine::RectTransform>()->SetSizeDelta({1000, 1400});
        view->AddComponent<engine::RectMask>();
        engine::Node* content = engine::Node::Create("Content", view);
        auto* contentRt = content->AddComponent<engine::RectTransform>();
        // Anchored along the view's top edge with the pivot at the top, so a width delta of 0
        // means the view's full 1,000 and the content extends downwards.
        contentRt->SetAnchors({0, 1}, {1, 1});
        contentRt->SetPivot({0.5f, 1});
        contentRt->SetSizeDelta({0, 30000});
        auto* grid = content->AddComponent<engine::GridLayoutGroup>();
        // Three cells and two gaps take 3 * 300 + 2 * 20 = 940 of the 1,000 width, and a fourth
        // would not fit. Rows are 380 apart, so the 1,400-high mask covers fewer than four row
        // steps and most items lie outside it.
        grid->cellSize = {300, 360};
        grid->spacing = {20, 20};
        for (int i = 0; i < 300; ++i) {
            engine::Node* item = engine::Node::Create("Item", content);
            item->AddComponent<engine::Image>();
            engine::Node* icon = engine::Node::Create("Icon", item);
            // The items share twenty picture names: item 23 uses Ball3.
            icon->AddComponent<engine::Image>("UI/Shop/Ball" + std::to_string(i % 20));
            engine::Node* price = engine::Node::Create("Price", item);
            // Each label is a different string, such as "700 金币" for item 7, so no two items share
            // their text.
            price->AddComponent<engine::Text>(std::to_string(100 * i) + " 金币")->fontSize = 32;
        }
        engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    ~Shop() { engine::FontSource::SetGlobal(nullptr); }
};

void BM_UiGatherShopScreen(benchmark::State& state) {
    Shop shop;
    // Kept across passes, so the loop times gathering into a list that has been used before. No
    // engine step runs here.
    engine::UiDrawList list;
    for (auto _ : state) {
        list.Gather(shop.engine);
        benchmark::DoNotOptimize(list.items().data());
    }
    // The size left by the last pass.
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_UiGatherShopScreen)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastShopScreen(benchmark::State& state) {
    Shop shop;
    for (auto _ : state) {
        // The point is the centre of the 1080 × 1920 screen. The result is built and dropped
        // within the timed pass, so that cost counts too.
        benchmark::DoNotOptimize(engine::EventSystem::RaycastAll(shop.engine, {540, 960}));
    }
}
BENCHMARK(BM_UiRaycastShopScreen)->Unit(benchmark::kMicrosecond);

} // namespace
