// Road pieces, skies and the stadium's side decoration of every theme.

#include <fmt/format.h>

#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "scenes/TemplateParts.h"
#include "scenes/ThemePalette.h"
#include "scenes/TrackTemplates.h"
#include "track/SkyMaterials.h"

namespace {

// Five lanes one unit apart (x −2 … 2) make a road 5 wide; a piece runs from its origin 5 units
// along +z, its surface at height 0.
constexpr float kPieceLength = 5.0f;
constexpr float kRoadHalfWidth = 2.5f;

void BuildRoadPiece(engine::Node& root, const ThemePalette& colours) {
    const float mid = kPieceLength / 2.0f;
    parts::Box(root, "Road", {0.0f, -0.1f, mid}, {2.0f * kRoadHalfWidth, 0.2f, kPieceLength}, colours.road);
    // One dash of each lane mark per piece, between the lanes.
    for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
        parts::Box(root, "LaneMark", {x, 0.005f, 1.25f}, {0.06f, 0.01f, 2.5f}, colours.laneMark);
    }
    // Kerbs along both edges, in two colours a half piece each.
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (kRoadHalfWidth + 0.1f);
        parts::Box(root, "Kerb", {x, 0.05f, 1.25f}, {0.2f, 0.3f, 2.5f}, colours.kerb);
        parts::Box(root, "Kerb", {x, 0.05f, 3.75f}, {0.2f, 0.3f, 2.5f}, colours.kerbAlt);
    }
}

} // namespace

void RegisterRoadSkinTemplates() {
    for (int n = 1; n <= RoadSkinCount; ++n) {
        const ThemePalette& colours = ThemePalette::Of(static_cast<RoadSkin>(n));
        engine::Templates::Register(fmt::format("Game/RoadSkin/{}", n),
                                    [&colours](engine::Node& root) { BuildRoadPiece(root, colours); });
        engine::Material sky;
        sky.SetColor("_Tint", colours.sky);
        SkyMaterials::Register(fmt::format("Game/Skybox/{}", n), sky);
    }
}

engine::Template SideCubeTemplate() {
    return {"SideCube", [](engine::Node& root) {
                const ThemePalette& colours = ThemePalette::Of(RoadSkin::QiuChang);
                // A three-step stand on either side, 6 units out from the road's middle, and a
                // floodlight mast behind the left one.
                for (float side : {-1.0f, 1.0f}) {
                    for (int step = 0; step < 3; ++step) {
                        const float x = side * (4.5f + 1.0f * static_cast<float>(step));
                        const float h = 0.8f * static_cast<float>(step + 1);
                        parts::Box(root, "Stand", {x, h / 2.0f, 0.0f}, {1.0f, h, 12.0f}, colours.decoration);
                    }
                }
                parts::Add(root, "Mast", engine::Mesh::Cylinder, {-7.5f, 4.0f, 0.0f}, {0.3f, 8.0f, 0.3f},
                           colours.decoration);
                parts::Box(root, "Light", {-7.5f, 8.2f, 0.0f}, {1.2f, 0.6f, 0.3f}, colours.laneMark);
            }};
}
