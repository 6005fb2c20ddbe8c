// The road objects as the real renderer draws them (the gallery's "Obstacles…" pictures, in a
// hidden window), measured against the road behind them: for every theme, the outline of each kind
// (obstacles, speed pads, coins) differs from the road right behind it by at least a floor in CIE
// 1976 ΔE, through normal vision with the standard colours and through the Machado–Oliveira–
// Fernandes (2009) simulations with the setting meant for them. docs/access.md lists the figures.

#include "app/GameApp.h"
#include "engine/Settings.h"
#include "support/HeadlessDisplay.h"
#include "support/PngPicture.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/ColourSight.h"

namespace {

using Matrix = testsupport::EyeMatrix;
using Lab = testsupport::LabColour;
using testsupport::DeltaE;
using testsupport::kDeuteranopia;
using testsupport::kProtanopia;
using testsupport::kTritanopia;
constexpr const Matrix& kNormal = testsupport::kNormalEye;

// An outline this far from the road behind it reads at a glance on a phone.
constexpr double kFloor = 25.0;

Lab ToLab(const std::array<int, 3>& srgb, const Matrix& eye) {
    return testsupport::SeenLab({srgb[0] / 255.0, srgb[1] / 255.0, srgb[2] / 255.0}, eye);
}

// Where the gallery's scene draws a world point on a 540 × 960 picture: its camera 4.5 over the
// road and 8 behind z = 0, looking 20° down, 60° high.
glm::vec2 Project(const glm::vec3& p) {
    const float pitch = glm::radians(20.0f);
    const glm::vec3 d = p - glm::vec3(0.0f, 4.5f, -8.0f);
    const glm::vec3 forward(0.0f, -std::sin(pitch), std::cos(pitch));
    const glm::vec3 up(0.0f, std::cos(pitch), std::sin(pitch));
    const float t = std::tan(glm::radians(30.0f));
    const float ndcX = d.x / (glm::dot(d, forward) * t * (540.0f / 960.0f));
    const float ndcY = glm::dot(d, up) / (glm::dot(d, forward) * t);
    return {(ndcX + 1.0f) * 0.5f * 540.0f, (1.0f - ndcY) * 0.5f * 960.0f};
}

// A kind's place in the scene: a box of the world, drawn as the rectangle round its corners.
struct Kind {
    const char* name;
    glm::vec3 lo, hi;
};

// As src/app/gallery/ObstacleGallery.cpp lays them out.
constexpr Kind kKinds[] = {
    {"obstacle", {-2.5f, 0.0f, 5.5f}, {-1.5f, 4.1f, 12.5f}},
    {"speed pad", {-0.5f, 0.0f, 5.0f}, {0.5f, 0.1f, 12.0f}},
    {"coin", {1.6f, 0.1f, 4.9f}, {2.4f, 0.9f, 11.1f}},
};

struct Pictures {
    testsupport::PngPicture road;
    testsupport::PngPicture objects;
};

// The mean ΔE, through the eye, between a kind's outline (the pixels just inside where it meets
// the road) and the road behind those pixels; -1 when the kind is not in the picture.
double OutlineContrast(const Pictures& p, const Kind& kind, const Matrix& eye) {
    glm::vec2 lo(1e9f);
    glm::vec2 hi(-1e9f);
    for (int c = 0; c < 8; ++c) {
        const glm::vec3 corner((c & 1) ? kind.hi.x : kind.lo.x, (c & 2) ? kind.hi.y : kind.lo.y,
                               (c & 4) ? kind.hi.z : kind.lo.z);
        lo = glm::min(lo, Project(corner));
        hi = glm::max(hi, Project(corner));
    }
    const int x0 = std::max(2, static_cast<int>(lo.x));
    const int x1 = std::min(537, static_cast<int>(hi.x));
    const int y0 = std::max(2, static_cast<int>(lo.y));
    const int y1 = std::min(957, static_cast<int>(hi.y));
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;
    if (w <= 4 || h <= 4) {
        return -1.0;
    }
    // The object covers a pixel where the pictures differ (normal sight decides, so every eye
    // measures the same outline).
    std::vector<char> covered(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            covered[static_cast<size_t>(y * w + x)] = DeltaE(ToLab(p.objects.At(x0 + x, y0 + y), kNormal),
                                                             ToLab(p.road.At(x0 + x, y0 + y), kNormal)) > 6.0;
        }
    }
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && covered[static_cast<size_t>(y * w + x)] != 0;
    };
    double sum = 0.0;
    int n = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Two pixels in from the edge, clear of the edge's smoothing.
            const bool inside = in(x, y) && in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1);
            const bool edge = !in(x - 2, y) || !in(x + 2, y) || !in(x, y - 2) || !in(x, y + 2);
            if (inside && edge) {
                sum +=
                    DeltaE(ToLab(p.objects.At(x0 + x, y0 + y), eye), ToLab(p.road.At(x0 + x, y0 + y), eye));
                ++n;
            }
        }
    }
    return n < 20 ? -1.0 : sum / n;
}

} // namespace

TEST(ObstacleContrast, EveryKindsOutlineStandsOffItsRoadInEveryThemeForEachEye) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    GameAppOptions options;
    options.galleryDir = dir.File("gallery");
    options.galleryOnly = "Obstacles";
    ASSERT_EQ(RunGame(options), 0);

    struct Case {
        const char* setting; // the pictures' name part
        const char* eyeName;
        const Matrix* eye;
    };
    const Case cases[] = {
        {"", "normal", &kNormal},
        {"RedGreen", "protanopia", &kProtanopia},
        {"RedGreen", "deuteranopia", &kDeuteranopia},
        {"BlueYellow", "tritanopia", &kTritanopia},
    };
    const auto file = [&](int theme, const std::string& what) {
        return dir.File(fmt::format("gallery/Obstacles{}{}_en_540x960.png", theme, what));
    };
    for (int theme = 1; theme <= 5; ++theme) {
        for (const Case& c : cases) {
            Pictures p{testsupport::PngPicture(file(theme, "Road")),
                       testsupport::PngPicture(file(theme, std::string(c.setting) + "Bare"))};
            ASSERT_NE(p.road.surface, nullptr);
            ASSERT_NE(p.objects.surface, nullptr);
            std::string row = fmt::format("theme {} {:>12}:", theme, c.eyeName);
            for (const Kind& kind : kKinds) {
                const double contrast = OutlineContrast(p, kind, *c.eye);
                row += fmt::format(" {} {:.0f}", kind.name, contrast);
                EXPECT_GE(contrast, kFloor) << "theme " << theme << ", " << kind.name << ", " << c.eyeName;
            }
            std::printf("%s\n", row.c_str());
        }
    }
}
