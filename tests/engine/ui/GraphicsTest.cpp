// Images (fill shapes, native size) and texts on a canvas, as the UI pass gathers them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "FakeFont.h"
#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using engine::Image;
using engine::UiVertex;

// Area covered by a triangle list, as a fraction of the picture (from the uvs).
float UvArea(const std::vector<UiVertex>& v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 a = v[i + 1].uv - v[i].uv;
        const glm::vec2 b = v[i + 2].uv - v[i].uv;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

bool Covers(const std::vector<UiVertex>& v, glm::vec2 uv) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        auto side = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const float d1 = side(v[i].uv, v[i + 1].uv, uv), d2 = side(v[i + 1].uv, v[i + 2].uv, uv),
                    d3 = side(v[i + 2].uv, v[i].uv, uv);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) {
            return true;
        }
    }
    return false;
}

// Only a PNG's header is read for its size: the signature and the image header chunk.
void WritePngHeader(const std::string& path, unsigned char w, unsigned char h) {
    std::ofstream png(path, std::ios::binary);
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                  'R',  0,   0,   0,   w,    0,    0,    0,    h, 8, 6, 0,  0,   0};
    png.write(reinterpret_cast<const char*>(head), sizeof head);
}

class GraphicsTest : public uitest::UiFixture {
protected:
    void TearDown() override { engine::FontSource::SetGlobal(nullptr); }
};

TEST_F(GraphicsTest, FilledImagesShowTheirShareFromTheOrigin) {
    auto* image = Box("Bar", {0, 0}, {200, 50})->node().AddComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 shown, hidden; // picture points inside and outside the filled part
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {"left to right", M::Horizontal, 0, true, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}},
        {"right to left", M::Horizontal, 1, true, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}},
        {"bottom up", M::Vertical, 0, true, 0.6f, {0.5f, 0.55f}, {0.5f, 0.65f}},
        {"top down", M::Vertical, 1, true, 0.6f, {0.5f, 0.45f}, {0.5f, 0.35f}},
        // Radial fills sweep an angle; at whole eighths the shown area is the same share.
        // From the bottom's middle, clockwise: the first quarter is the lower-left quadrant.
        {"radial quarter from the bottom", M::Radial360, 0, true, 0.25f, {0.2f, 0.2f}, {0.8f, 0.2f}},
        {"radial quarter anticlockwise", M::Radial360, 0, false, 0.25f, {0.8f, 0.2f}, {0.2f, 0.2f}},
        {"radial three quarters from the top", M::Radial360, 2, true, 0.75f, {0.2f, 0.2f}, {0.2f, 0.8f}},
        {"radial an eighth from the right", M::Radial360, 1, true, 0.125f, {0.95f, 0.4f}, {0.95f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        std::vector<UiVertex> mesh;
        image->BuildMesh(mesh);
        EXPECT_NEAR(UvArea(mesh), c.amount, 1e-4f);
        EXPECT_TRUE(Covers(mesh, c.shown));
        EXPECT_FALSE(Covers(mesh, c.hidden));
    }
    // The ends: nothing at 0 (and amounts clamp), the whole rect at 1, in local units.
    image->SetFillAmount(-1.0f);
    std::vector<UiVertex> none;
    image->BuildMesh(none);
    EXPECT_TRUE(none.empty());
    image->SetFillAmount(7.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    std::vector<UiVertex> full;
    image->BuildMesh(full);
    ASSERT_EQ(full.size(), 6u);
    EXPECT_EQ(full[0].position, glm::vec2(-100, -25));
    EXPECT_EQ(full[2].position, glm::vec2(100, 25));
}

TEST_F(GraphicsTest, NativeSizeComesFromThePictureAndAMissingPictureKeepsTheSize) {
    testsupport::TempDir dir;
    WritePngHeader(dir.File("Flag.png"), 37, 12);
    engine::Resources& res = engine::Resources::Global();
    const auto oldRoot = res.Root();
    res.SetRoot(dir.Path());
    auto* rt = Box("Flag", {0, 0}, {5, 5});
    auto* image = rt->node().AddComponent<Image>("Flag");
    EXPECT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rt->size(), glm::vec2(37, 12));

    // Stretched anchors: the size still comes out as the picture's.
    rt->SetAnchors({0, 0}, {0.5f, 0});
    EXPECT_TRUE(image->SetNativeSize());
    EXPECT_EQ(rt->size(), glm::vec2(37, 12));

    engine::LogCapture log;
    image->SetSprite("Missing");
    EXPECT_FALSE(image->SetNativeSize());
    EXPECT_EQ(rt->size(), glm::vec2(37, 12));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    res.SetRoot(oldRoot);
}

TEST_F(GraphicsTest, SlicedImagesKeepTheirCornersAndShrinkThemInSmallRects) {
    testsupport::TempDir dir;
    // A 100 x 40 picture with borders left 10, bottom 12, right 20, top 8, and one whose slice
    // file is broken.
    WritePngHeader(dir.File("Plate.png"), 100, 40);
    std::ofstream(dir.File("Plate.slice.json")) << R"({"border": [10, 12, 20, 8]})";
    WritePngHeader(dir.File("Bad.png"), 100, 40);
    std::ofstream(dir.File("Bad.slice.json")) << R"({"border": [10, 12]})";
    engine::Resources& res = engine::Resources::Global();
    const auto oldRoot = res.Root();
    res.SetRoot(dir.Path());
    auto* rt = Box("Plate", {0, 0}, {300, 100});
    auto* image = rt->node().AddComponent<Image>("Plate");
    image->type = Image::Type::Sliced;
    std::vector<UiVertex> mesh;
    image->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(UvArea(mesh), 1.0f, 1e-4f);
    // The lower-left corner quad: 10 x 12 units at the rect's corner, its uvs the picture's corner.
    EXPECT_EQ(mesh[0].position, glm::vec2(-150, -50));
    EXPECT_EQ(mesh[2].position, glm::vec2(-140, -38));
    EXPECT_FLOAT_EQ(mesh[2].uv.x, 0.1f);
    EXPECT_FLOAT_EQ(mesh[2].uv.y, 0.3f);
    // The upper-right corner keeps 20 x 8.
    EXPECT_EQ(mesh.back().position, glm::vec2(130, 50));
    EXPECT_EQ(mesh[mesh.size() - 4].position, glm::vec2(150, 50));

    struct Case {
        const char* name;
        glm::vec2 size;
        float scale;
        glm::vec2 corner; // the lower-left corner quad's size
        size_t quads;     // the middle row or column goes where the borders meet
    };
    const Case cases[] = {
        {"half-size corners", {300, 100}, 0.5f, {5, 6}, 9},
        {"narrower than both borders: they shrink together", {15, 100}, 1.0f, {5, 12}, 6},
        {"lower than both borders", {300, 10}, 1.0f, {10, 6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt->SetSizeDelta(c.size);
        image->sliceScale = c.scale;
        mesh.clear();
        image->BuildMesh(mesh);
        ASSERT_GE(mesh.size(), 6u);
        EXPECT_EQ(mesh[2].position - mesh[0].position, c.corner);
        EXPECT_EQ(mesh.size(), c.quads * 6);
    }

    // Without a slice file, or with a broken one (one warning), a sliced image draws whole.
    engine::LogCapture log;
    for (const char* sprite : {"Bad", "Missing", ""}) {
        SCOPED_TRACE(sprite);
        image->SetSprite(sprite);
        mesh.clear();
        image->BuildMesh(mesh);
        EXPECT_EQ(mesh.size(), 6u);
        image->BuildMesh(mesh);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    res.SetRoot(oldRoot);
}

TEST_F(GraphicsTest, UiPassGathersCanvasesInOrderGlyphsPerCharacterAndClipsUnderMasks) {
    engine::FontSource::SetGlobal(std::make_unique<uitest::FakeFont>());
    engine::NullRenderer renderer;
    engine.SetRenderer(&renderer);
    auto* camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();

    auto* panel = Box("Panel", {0, 0}, {100, 100});
    panel->node().AddComponent<engine::RectMask>();
    auto* back = panel->node().AddComponent<Image>();
    back->color = engine::Color{1, 0, 0, 1};
    auto* label = Box("Label", {0, 0}, {100, 30}, &panel->node())->node().AddComponent<engine::Text>("ab c");
    // A second canvas below the first: drawn first.
    engine::Node* under = engine::Node::Create("Under");
    under->AddComponent<engine::Canvas>()->sortOrder = -5;
    auto* floor = Box("Floor", {0, 0}, {10, 10}, under)->node().AddComponent<Image>();
    Step();

    const auto& ui = renderer.lastUiDrawList();
    ASSERT_EQ(renderer.lastUiDrawCount(), 5); // floor, panel, three glyphs (the space draws nothing)
    EXPECT_EQ(ui.items()[0].graphic, floor);
    EXPECT_FALSE(ui.items()[0].clipped);
    EXPECT_EQ(ui.items()[1].graphic, back);
    EXPECT_EQ(ui.items()[2].graphic, label);
    EXPECT_EQ(ui.items()[4].codepoint, U'c');
    EXPECT_TRUE(ui.items()[4].clipped);
    uitest::ExpectRect(ui.items()[4].clip, 150, 350, 100, 100);
    // The first glyph's box: the label's top-left corner is (150, 415); the box is 12 high and
    // sits on a baseline 12 below that.
    const auto& v = ui.vertices();
    const int first = ui.items()[2].firstVertex;
    EXPECT_EQ(v[static_cast<size_t>(first)].position, glm::vec2(150, 403));
    EXPECT_EQ(v[static_cast<size_t>(first) + 2].position, glm::vec2(158, 415));

    // Inactive and disabled graphics are left out.
    label->SetEnabled(false);
    under->SetActive(false);
    Step();
    EXPECT_EQ(renderer.lastUiDrawCount(), 1);
    // A screen without a camera still has its UI.
    camera->SetEnabled(false);
    Step();
    EXPECT_EQ(renderer.lastUiDrawCount(), 1);
    engine.SetRenderer(nullptr);
}

TEST_F(GraphicsTest, TextsAreLaidOutInScreenPixelsWithTheirShadowAndOutlineFirst) {
    // Records the sizes texts ask for.
    struct SizedFont : uitest::FakeFont {
        std::optional<engine::FontMetrics> Metrics(const engine::FontStyle& s) override {
            asked = s;
            return FakeFont::Metrics(s);
        }
        engine::FontStyle asked;
    };
    auto owned = std::make_unique<SizedFont>();
    SizedFont* font = owned.get();
    engine::FontSource::SetGlobal(std::move(owned));
    canvas->SetScaleFactor(2.0f); // a 400 x 800 screen of 200 x 400 canvas units
    // A fraction of a pixel off the grid, and centred in a box of fractional size: the glyphs
    // still land on whole pixels.
    auto* label = Box("Label", {0.3f, 0.2f}, {100.75f, 30.25f})->node().AddComponent<engine::Text>("a");
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->fontSize = 14;
    label->fontRole = engine::FontRole::Display;
    label->color = engine::Color{1, 1, 1, 0.5f};
    label->outlineWidth = 1.5f;
    label->outlineColor = engine::Color{0, 0, 1, 1};
    label->shadow = true;
    label->shadowColor = engine::Color{0, 0, 0, 0.8f};
    engine::SetTextLanguage(engine::TextLanguage::Japanese);
    engine::UiDrawList list;
    list.Gather(engine);
    engine::SetTextLanguage(engine::TextLanguage::English);

    EXPECT_EQ(font->asked.pixelSize, 28); // 14 canvas units at 2 pixels each
    ASSERT_EQ(list.items().size(), 3u);   // shadow, outline, glyph
    const auto& shadow = list.items()[0];
    const auto& outline = list.items()[1];
    const auto& glyph = list.items()[2];
    for (const auto* item : {&shadow, &outline, &glyph}) {
        EXPECT_EQ(item->font.pixelSize, 28);
        EXPECT_EQ(item->font.role, engine::FontRole::Display);
        EXPECT_EQ(item->font.language, engine::TextLanguage::Japanese);
    }
    EXPECT_EQ(shadow.outline, 3); // 1.5 units: 3 pixels
    EXPECT_EQ(outline.outline, 3);
    EXPECT_EQ(glyph.outline, 0);
    EXPECT_FLOAT_EQ(shadow.color.a, 0.4f); // the text's own alpha fades its shadow and outline
    EXPECT_FLOAT_EQ(outline.color.a, 0.5f);
    EXPECT_EQ(outline.color.b, 1.0f);

    const auto corner = [&](const engine::UiDrawList::Item& item, int v) {
        return list.vertices()[static_cast<size_t>(item.firstVertex + v)].position;
    };
    // The glyph's box is its bitmap's size in screen pixels (8 x 12), on whole pixels.
    const glm::vec2 lo = corner(glyph, 0);
    EXPECT_EQ(corner(glyph, 2) - lo, glm::vec2(8, 12));
    EXPECT_EQ(glm::round(lo), lo);
    // The outline grows 3 pixels on every side; the shadow is the outline, 4 pixels right and down.
    EXPECT_EQ(corner(outline, 0), lo - glm::vec2(3));
    EXPECT_EQ(corner(outline, 2), lo + glm::vec2(11, 15));
    EXPECT_EQ(corner(shadow, 0), corner(outline, 0) + glm::vec2(4, -4));
}

TEST_F(GraphicsTest, ALiveTextTakesTheNewLanguagesRulesAtItsNextLayout) {
    engine::FontSource::SetGlobal(std::make_unique<uitest::FakeFont>());
    auto* label = Box("Label", {0, 0}, {60, 100})->node().AddComponent<engine::Text>("コーヒー");
    engine::SetTextLanguage(engine::TextLanguage::Chinese);
    EXPECT_EQ(label->Layout().lineWidths, (std::vector<float>{60, 20})); // "コーヒ", "ー"
    engine::SetTextLanguage(engine::TextLanguage::Japanese);
    EXPECT_EQ(label->Layout().lineWidths, (std::vector<float>{40, 40})); // "コー", "ヒー"
    // A text in a language of its own keeps it.
    label->language = engine::TextLanguage::Chinese;
    EXPECT_EQ(label->Layout().lineWidths, (std::vector<float>{60, 20}));
    engine::SetTextLanguage(engine::TextLanguage::English);
}

TEST_F(GraphicsTest, TextWithoutAFontDrawsNothingAndAFontWithoutFacesLogsOnce) {
    struct NoFaces : uitest::FakeFont {
        bool IsReady() const override { return false; }
    };
    auto* label = Box("Label", {0, 0}, {100, 30})->node().AddComponent<engine::Text>("hello");
    engine::UiDrawList list;
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "a source without faces" : "no source (headless)");
        engine::FontSource::SetGlobal(installed ? std::make_unique<NoFaces>() : nullptr);
        engine::LogCapture log;
        list.Gather(engine);
        list.Gather(engine);
        EXPECT_TRUE(list.items().empty());
        EXPECT_EQ(label->PreferredSize(), glm::vec2(0.0f));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), installed ? 1u : 0u);
    }
}

} // namespace
