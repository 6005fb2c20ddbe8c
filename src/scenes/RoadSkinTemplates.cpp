// Road pieces, skies and the stadium's side decoration of every theme.

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "scenes/TemplateParts.h"
#include "scenes/ThemePalette.h"
#include "scenes/TrackTemplates.h"
#include "track/SkyMaterials.h"

namespace {

// Five lanes one unit apart (x −2 … 2) make a road 5 wide; a piece runs from its origin 5 units
// along +z, its surface at height 0.
constexpr float kPieceLength = 5.0f;
constexpr float kRoadHalfWidth = 2.5f;
constexpr float kGroundHalfWidth = 30.0f;
// Where the ground starts: the kerbs' outer edge.
constexpr float kGroundInner = 2.8f;

void BuildRoadPiece(engine::Node& root, int theme) {
    const float mid = kPieceLength / 2.0f;
    const std::string dir = fmt::format("Game/RoadSkin/{}/", theme);
    // The surface carries the lane marks between the lanes and the edge lines.
    parts::Textured(parts::Box(root, "Road", {0.0f, -0.1f, mid}, {2.0f * kRoadHalfWidth, 0.2f, kPieceLength},
                               engine::Color::White()),
                    dir + "road");
    // Low kerbs along both edges, in the theme's two colours.
    for (float side : {-1.0f, 1.0f}) {
        parts::Textured(parts::Box(root, "Kerb", {side * (kRoadHalfWidth + 0.15f), 0.03f, mid},
                                   {0.3f, 0.16f, kPieceLength}, engine::Color::White()),
                        dir + "kerb");
    }
    // The near ground beside the kerbs, out to 30 units on either side (never under the road:
    // every pixel is drawn once).
    const float width = kGroundHalfWidth - kGroundInner;
    parts::Textured(parts::Add(root, "Ground", engine::Mesh::Plane,
                               {-(kGroundInner + width / 2.0f), -0.02f, mid}, {width, 1.0f, kPieceLength},
                               engine::Color::White()),
                    dir + "ground_left");
    parts::Textured(parts::Add(root, "Ground", engine::Mesh::Plane,
                               {kGroundInner + width / 2.0f, -0.02f, mid}, {width, 1.0f, kPieceLength},
                               engine::Color::White()),
                    dir + "ground_right");
}

} // namespace

void RegisterRoadSkinTemplates() {
    for (int n = 1; n <= RoadSkinCount; ++n) {
        const ThemePalette& colours = ThemePalette::Of(static_cast<RoadSkin>(n));
        engine::Templates::Register(fmt::format("Game/RoadSkin/{}", n),
                                    [n](engine::Node& root) { BuildRoadPiece(root, n); });
        engine::Material sky;
        sky.SetColor("_Tint", colours.sky);
        // Clouds over half of the sky; a few thin ones at night.
        const bool night = static_cast<RoadSkin>(n) == RoadSkin::Science;
        sky.SetColor("_Clouds", engine::Color{1.0f, 1.0f, 1.0f, night ? 0.3f : 0.6f});
        if (static_cast<RoadSkin>(n) == RoadSkin::Science) {
            // The night's haze is violet, not the grey a lightened night sky would give.
            sky.SetColor("_Horizon", engine::Color{0.2f, 0.11f, 0.38f, 1.0f});
        }
        SkyMaterials::Register(fmt::format("Game/Skybox/{}", n), sky);
    }
}

engine::Template SideCubeTemplate() {
    return {"SideCube", [](engine::Node& root) {
                // A grandstand on either side, its seats full of spectators rising away from the
                // road from 5.5 units out, a back wall and a roof over the top rows; a floodlight
                // mast behind the left one.
                constexpr float kLength = 24.0f;
                for (float side : {-1.0f, 1.0f}) {
                    parts::Textured(parts::Add(root, "Stand", engine::Mesh::Wedge, {side * 8.0f, 2.0f, 0.0f},
                                               {kLength, 4.0f, 5.0f}, engine::Color::White(),
                                               {0.0f, side * 90.0f, 0.0f}),
                                    "Game/Scenery/crowd");
                    parts::Box(root, "StandWall", {side * 10.8f, 3.0f, 0.0f}, {0.6f, 6.0f, kLength},
                               engine::Color{0.93f, 0.94f, 0.97f, 1.0f});
                    parts::Add(root, "StandRoof", engine::Mesh::Box, {side * 9.4f, 6.2f, 0.0f},
                               {3.6f, 0.25f, kLength}, engine::Color{0.23f, 0.53f, 1.0f, 1.0f},
                               {0.0f, 0.0f, side * 8.0f});
                }
                parts::Add(root, "Mast", engine::Mesh::Cylinder, {-11.8f, 5.0f, 0.0f}, {0.35f, 10.0f, 0.35f},
                           engine::Color{0.8f, 0.82f, 0.86f, 1.0f});
                parts::Box(root, "Light", {-11.8f, 10.2f, 0.0f}, {0.4f, 1.0f, 2.6f},
                           engine::Color{1.0f, 0.98f, 0.85f, 1.0f});
            }};
}
