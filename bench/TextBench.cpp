// What text costs: laying out a paragraph by each language's rules, gathering a screen of labels
// (unchanged from the last frame, and with every label changing), rasterising glyphs a screen
// has not drawn before with the real faces, and growing a glyph into its outline.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FixedFont.h"
#include "backends/sdl/TtfFontSource.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FontSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace {

using bench::FixedFont;

// Indexed by the benchmark argument, which is also cast to TextLanguage, so the order here must
// follow that enum's values 0 to 2.
const char* const kParagraphs[] = {
    "Steer the ball down the bending road, dodge the blocks and collect gold. Finish first to earn "
    "1,250 coins! Watch a video to double today's reward.",
    "沿着弯曲的道路操控小球，躲开障碍物，收集金币。第一名可获得1,"
    "250金币！（限时活动）观看视频即可让今天的奖励翻倍。",
    "曲がりくねった道でボールを操作して、障害物をよけながらコインを集めよう。１位になると1,"
    "250コインがもらえる！"
    "（期間限定）動画を見ると今日のごほうびが２倍になります。",
};

void BM_TextLayoutParagraph(benchmark::State& state) {
    FixedFont font;
    engine::TextSettings s;
    s.fontSize = 34;
    s.size = {600, 400};
    s.language = static_cast<engine::TextLanguage>(state.range(0));
    const char* text = kParagraphs[state.range(0)];
    for (auto _ : state) {
        // The layout is a temporary that lives until the end of this statement, so each iteration
        // pays for building and freeing it.
        benchmark::DoNotOptimize(engine::TextLayout::Build(text, font, s).glyphs.data());
    }
}
// Both ends are included: one run per paragraph. A fourth paragraph needs a wider range.
BENCHMARK(BM_TextLayoutParagraph)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A screen of 120 labels (a few words each, a third with an outline), as a list screen has.
struct Labels {
    // Declared before the labels' pointers, which do not own the nodes' components and are of use
    // only while this engine lives.
    engine::Engine engine;
    std::vector<engine::Text*> texts;

    Labels() {
        engine::Screen::SetSize(1080, 1920);
        // Installed before any label exists, so no label is made against another font.
        engine::FontSource::SetGlobal(std::make_unique<FixedFont>());
        engine::Node* canvas = engine::Node::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);
        for (int i = 0; i < 120; ++i) {
            engine::Node* n = engine::Node::Create("Label", canvas);
            auto* rt = n->AddComponent<engine::RectTransform>();
            rt->SetSizeDelta({300, 60});
            // Three columns at x -320, 0 and 320, and 40 rows 45 apart from y -900 to 855. Label 4
            // lands at (0, -855). Rows are closer than the 60-unit label height, so neighbouring
            // rectangles overlap vertically.
            rt->SetAnchoredPosition(
                {static_cast<float>(i % 3) * 320 - 320, static_cast<float>(i / 3) * 45 - 900});
            auto* t = n->AddComponent<engine::Text>("第" + std::to_string(i + 1) + "名 1,250金币");
            t->fontSize = 32;
            t->outlineWidth = i % 3 == 0 ? 2.0f : 0.0f;
            texts.push_back(t);
        }
    }
    // Takes the fixed font out again so that later benches do not inherit it. The body runs before
    // the members are destroyed, so the engine and its labels are still alive here.
    ~Labels() { engine::FontSource::SetGlobal(nullptr); }
};

// No text changes between gathers. There is no warm-up call, so the first gather of a fresh screen
// is timed too, and its share shrinks as iterations grow.
void BM_TextGatherLabelsUnchanged(benchmark::State& state) {
    Labels screen;
    engine::UiDrawList list;
    for (auto _ : state) {
        list.Gather(screen.engine);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_TextGatherLabelsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_TextGatherLabelsAllChanging(benchmark::State& state) {
    Labels screen;
    engine::UiDrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (engine::Text* t : screen.texts) {
            // The growing number makes every label differ from its last frame, while all 120 share
            // one string within a frame. Building the string and setting it are part of the
            // measured time.
            t->SetText(std::to_string(frame) + " 金币");
        }
        list.Gather(screen.engine);
        benchmark::DoNotOptimize(list.items().data());
    }
}
BENCHMARK(BM_TextGatherLabelsAllChanging)->Unit(benchmark::kMicrosecond);

// The first draw of characters at a new size: 100 distinct CJK glyphs, with the faces opened.
void BM_TextRasteriseNewCjkGlyphs(benchmark::State& state) {
    // UTF-32 holds one code point per element, so indexing yields whole characters.
    const std::u32string chars = U"沿着弯曲的道路操控小球躲开障碍物收集金币第一名可获得限时活动观看视频即可让"
                                 U"今天奖励翻倍曲がりくねった道でボール"
                                 U"を操作して害物をよけながらコインを集めよう位になるともらえる期間限定動画見"
                                 U"ごほうびが倍りま骨角今直准备出发开始";
    const engine::FontStyle style{static_cast<int>(state.range(0)), engine::FontRole::Body,
                                  engine::TextLanguage::Japanese};
    for (auto _ : state) {
        // A new font source for each iteration keeps glyphs drawn in an earlier one from making
        // this one cheaper. Creating it is left out of the time; BM_TextOpenDefaultFaces measures
        // that.
        state.PauseTiming();
        auto font = engine::TtfFontSource::CreateDefault(engine::Resources::Global());
        state.ResumeTiming();
        engine::GlyphBitmap b;
        for (size_t i = 0; i < 100 && i < chars.size(); ++i) {
            font->Rasterize(chars[i], style, b);
        }
        benchmark::DoNotOptimize(b.coverage.data());
        state.PauseTiming();
        // Released while the timer is paused; left to the end of the scope, its destruction would
        // be counted.
        font.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextRasteriseNewCjkGlyphs)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// Start-up: finding the faces (the CJK ones by family name inside their collections).
void BM_TextOpenDefaultFaces(benchmark::State& state) {
    for (auto _ : state) {
        // The returned source is destroyed at the end of the statement, so the time covers
        // releasing it as well as opening.
        benchmark::DoNotOptimize(engine::TtfFontSource::CreateDefault(engine::Resources::Global()));
    }
}
BENCHMARK(BM_TextOpenDefaultFaces)->Unit(benchmark::kMillisecond);

void BM_TextDilateOutline(benchmark::State& state) {
    engine::GlyphBitmap glyph;
    glyph.width = 64;
    glyph.height = 80;
    glyph.coverage.assign(64 * 80, 0);
    // Draws slanted strokes one pixel wide: the start shifts right by one per row and jumps back
    // every seventh. Row 14 starts at 8 and sets x 8, 17, 26, 35, 44 and 53; row 10 starts at 11
    // and sets five. At least 8 pixels stay empty on each side, more than the largest argument, 6.
    for (int y = 10; y < 70; ++y) {
        for (int x = 8 + y % 7; x < 56; x += 9) {
            glyph.coverage[static_cast<size_t>(y) * 64 + x] = 255;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::DilateCoverage(glyph, static_cast<int>(state.range(0))).coverage.data());
    }
}
BENCHMARK(BM_TextDilateOutline)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

} // namespace
