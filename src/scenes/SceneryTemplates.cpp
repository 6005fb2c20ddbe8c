// The places around the road: each theme's far ground and its blocks of props (ThemeScenery).
// Props are plain built-in meshes with a few shared textures and colours, so the renderer can
// batch them; a block is 40 units long (z 0 … 40 from its root), props stand clear of the road
// and its kerbs (|x| ≥ 3), and nothing here has a collider.

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "scenes/TemplateParts.h"
#include "scenes/TrackTemplates.h"
#include "track/RoadSkin.h"

namespace {

using C = engine::Color;
using engine::Mesh;

// A far ground band from x0 to x1, its top at y: a plain colour, the average of the near ground's
// texture it continues. It reaches from 40 ahead of its root (which is at most 20 behind the
// player, so under the far end of the road's ring) to 300, beyond the haze; nearer, the ring's own
// ground covers the view, and every pixel is drawn once. A second piece covers the 60 units
// behind its root: behind the start line, where the ring has no pieces yet, the place goes on.
void Band(engine::Node& root, float x0, float x1, float y, const C& colour) {
    parts::Add(root, "GroundBand", Mesh::Plane, {(x0 + x1) / 2.0f, y, 170.0f}, {x1 - x0, 1.0f, 260.0f},
               colour);
    parts::Add(root, "GroundBand", Mesh::Plane, {(x0 + x1) / 2.0f, y, -30.0f}, {x1 - x0, 1.0f, 60.0f},
               colour);
}

// The road continues as a plain band beyond the ring of pieces, so the road never ends in the haze.
void FarRoad(engine::Node& root, const C& colour) {
    Band(root, -2.8f, 2.8f, -0.04f, colour);
}

void RegisterGround(int theme, std::function<void(engine::Node&)> build) {
    engine::Templates::Register(fmt::format("Game/Scenery/{}/Ground", theme), std::move(build));
}

void RegisterBlocks(int theme, std::vector<std::function<void(engine::Node&)>> blocks) {
    for (size_t k = 0; k < blocks.size(); ++k) {
        engine::Templates::Register(fmt::format("Game/Scenery/{}/Block{}", theme, k), std::move(blocks[k]));
    }
}

// --- shared props ------------------------------------------------------------------------------

void LampPost(engine::Node& root, float x, float z) {
    const float side = x < 0.0f ? 1.0f : -1.0f; // the arm reaches over the road
    parts::Add(root, "LampPost", Mesh::Cylinder, {x, 2.0f, z}, {0.14f, 4.0f, 0.14f},
               C{0.24f, 0.27f, 0.33f, 1});
    parts::Box(root, "Lamp", {x + side * 0.45f, 4.0f, z}, {1.1f, 0.14f, 0.34f}, C{1.0f, 0.93f, 0.7f, 1});
}

void Building(engine::Node& root, float x, float z, float width, float depth, float height, const C& tint) {
    parts::Textured(
        parts::Box(root, "Building", {x, height / 2.0f, z + depth / 2.0f}, {width, height, depth}, tint),
        "Game/Scenery/windows");
}

void Tree(engine::Node& root, float x, float z, float size) {
    parts::Add(root, "Trunk", Mesh::Cylinder, {x, 0.8f * size, z}, {0.22f * size, 1.6f * size, 0.22f * size},
               C{0.55f, 0.36f, 0.2f, 1});
    parts::Add(root, "Crown", Mesh::Sphere, {x, 2.1f * size, z}, glm::vec3(1.9f * size),
               C{0.26f, 0.65f, 0.3f, 1});
}

void Palm(engine::Node& root, float x, float z, float lean) {
    const float height = 5.0f;
    const float topX = x + lean * 1.2f;
    parts::Textured(parts::Add(root, "PalmTrunk", Mesh::Cylinder, {(x + topX) / 2.0f, height / 2.0f, z},
                               {0.32f, height, 0.32f}, C::White(), {0.0f, 0.0f, -lean * 14.0f}),
                    "Game/Scenery/trunk");
    // Five fronds drooping from the top all round.
    const C leaf{0.18f, 0.62f, 0.3f, 1};
    constexpr float kFrond = 2.6f;
    constexpr float kDroop = 28.0f;
    for (int i = 0; i < 5; ++i) {
        const float yaw = 20.0f + 72.0f * static_cast<float>(i);
        const float a = glm::radians(yaw);
        const float d = glm::radians(kDroop);
        const glm::vec3 out(std::cos(a) * std::cos(d), -std::sin(d), -std::sin(a) * std::cos(d));
        parts::Add(root, "PalmFrond", Mesh::Box, glm::vec3(topX, height, z) + out * (kFrond / 2.0f),
                   {kFrond, 0.12f, 0.9f}, leaf, {0.0f, yaw, -kDroop});
    }
    parts::Add(root, "Coconuts", Mesh::Sphere, {topX, height - 0.2f, z}, glm::vec3(0.6f),
               C{0.45f, 0.3f, 0.15f, 1});
}

void Umbrella(engine::Node& root, float x, float z, const C& colour) {
    parts::Add(root, "UmbrellaPole", Mesh::Cylinder, {x, 1.1f, z}, {0.08f, 2.2f, 0.08f},
               C{0.95f, 0.95f, 0.95f, 1});
    parts::Add(root, "Umbrella", Mesh::Cone, {x, 2.35f, z}, {2.6f, 0.7f, 2.6f}, colour);
}

void Boat(engine::Node& root, float x, float z) {
    parts::Box(root, "Hull", {x, 0.1f, z}, {1.4f, 0.6f, 4.0f}, C{0.95f, 0.95f, 0.95f, 1});
    parts::Add(root, "Sail", Mesh::Cone, {x, 2.2f, z}, {0.2f, 3.6f, 2.6f}, C{1.0f, 0.35f, 0.37f, 1});
}

// A grandstand whose seats rise away from the road from |x| = near, `length` along z from z0.
void Grandstand(engine::Node& root, float side, float near, float z0, float length, const C& roof) {
    const float depth = 5.0f;
    const float x = side * (near + depth / 2.0f);
    parts::Textured(parts::Add(root, "Grandstand", Mesh::Wedge, {x, 2.0f, z0 + length / 2.0f},
                               {length, 4.0f, depth}, C::White(), {0.0f, side * 90.0f, 0.0f}),
                    "Game/Scenery/crowd");
    // A back wall up to the roof over the top rows.
    parts::Box(root, "GrandstandWall", {side * (near + depth + 0.2f), 3.0f, z0 + length / 2.0f},
               {0.4f, 6.0f, length}, C{0.93f, 0.94f, 0.97f, 1});
    parts::Box(root, "GrandstandRoof", {side * (near + depth - 1.4f), 6.1f, z0 + length / 2.0f},
               {3.6f, 0.3f, length}, roof);
}

void TyreWall(engine::Node& root, float x, float z0, float length) {
    parts::Textured(
        parts::Box(root, "TyreWall", {x, 0.45f, z0 + length / 2.0f}, {0.8f, 0.9f, length}, C::White()),
        "Game/Scenery/tyres");
}

void Banner(engine::Node& root, float x, float y, float z0, float length, float height) {
    parts::Textured(
        parts::Box(root, "Banner", {x, y, z0 + length / 2.0f}, {0.12f, height, length}, C::White()),
        "Game/Scenery/banner");
}

// A gantry over the road: two posts outside the kerbs and a beam with a banner on it.
void Gantry(engine::Node& root, float z) {
    const C steel{0.78f, 0.8f, 0.85f, 1};
    for (float side : {-1.0f, 1.0f}) {
        parts::Box(root, "GantryPost", {side * 3.6f, 3.0f, z}, {0.3f, 6.0f, 0.3f}, steel);
    }
    parts::Textured(parts::Box(root, "GantryBeam", {0.0f, 6.2f, z}, {7.6f, 0.9f, 0.3f}, C::White()),
                    "Game/Scenery/banner");
}

void Tower(engine::Node& root, float x, float z, float width, float height, const C& glow) {
    parts::Textured(parts::Box(root, "Tower", {x, height / 2.0f, z}, {width, height, width}, glow),
                    "Game/Scenery/tower");
}

void Pylon(engine::Node& root, float x, float z, const C& glow) {
    parts::Add(root, "Pylon", Mesh::Cone, {x, 3.5f, z}, {1.0f, 7.0f, 1.0f}, C{0.28f, 0.3f, 0.45f, 1});
    parts::Add(root, "PylonRing", Mesh::Cylinder, {x, 4.5f, z}, {1.8f, 0.12f, 1.8f}, glow);
    parts::Add(root, "PylonLight", Mesh::Sphere, {x, 7.1f, z}, glm::vec3(0.5f), glow);
}

} // namespace

void RegisterSceneryTemplates() {
    // The stadium: a pitch all round the running track; its stands come from SideCubesMgr, the
    // blocks add the advertising boards along the pitch.
    RegisterGround(static_cast<int>(RoadSkin::QiuChang), [](engine::Node& root) {
        Band(root, -300.0f, 300.0f, -0.08f, C{0.33f, 0.69f, 0.33f, 1});
        FarRoad(root, C{0.78f, 0.33f, 0.24f, 1});
    });
    RegisterBlocks(static_cast<int>(RoadSkin::QiuChang), {[](engine::Node& root) {
                       for (float side : {-1.0f, 1.0f}) {
                           Banner(root, side * 4.9f, 0.4f, 0.5f, 19.0f, 0.8f);
                           Banner(root, side * 4.9f, 0.4f, 20.5f, 19.0f, 0.8f);
                       }
                   }});

    // The street: pavements, city blocks of houses and towers, lamp posts and trees.
    const int street = static_cast<int>(RoadSkin::Street);
    RegisterGround(street, [](engine::Node& root) {
        Band(root, -300.0f, 300.0f, -0.08f, C{0.6f, 0.6f, 0.59f, 1});
        Band(root, -7.0f, 7.0f, -0.06f, C{0.77f, 0.76f, 0.73f, 1});
        FarRoad(root, C{0.29f, 0.3f, 0.34f, 1});
    });
    RegisterBlocks(street, {[](engine::Node& root) {
                                Building(root, -13.0f, 2.0f, 8.0f, 14.0f, 14.0f, C{1.0f, 0.72f, 0.66f, 1});
                                Building(root, -12.0f, 22.0f, 6.0f, 14.0f, 9.0f, C{0.7f, 0.85f, 1.0f, 1});
                                Building(root, 13.0f, 6.0f, 8.0f, 12.0f, 11.0f, C{1.0f, 0.9f, 0.6f, 1});
                                Building(root, 14.0f, 24.0f, 10.0f, 14.0f, 18.0f, C{0.95f, 0.95f, 0.98f, 1});
                                for (float z : {5.0f, 25.0f}) {
                                    LampPost(root, -3.4f, z);
                                    LampPost(root, 3.4f, z + 10.0f);
                                }
                            },
                            [](engine::Node& root) {
                                Building(root, -14.0f, 3.0f, 10.0f, 16.0f, 20.0f, C{0.85f, 0.95f, 0.85f, 1});
                                Building(root, -12.0f, 26.0f, 6.0f, 12.0f, 8.0f, C{1.0f, 0.85f, 0.75f, 1});
                                Building(root, 12.5f, 2.0f, 7.0f, 14.0f, 10.0f, C{0.8f, 0.8f, 1.0f, 1});
                                Building(root, 13.5f, 22.0f, 9.0f, 16.0f, 15.0f, C{1.0f, 0.75f, 0.8f, 1});
                                Tree(root, -5.2f, 12.0f, 1.0f);
                                Tree(root, 5.2f, 30.0f, 1.0f);
                                LampPost(root, -3.4f, 25.0f);
                                LampPost(root, 3.4f, 5.0f);
                            }});

    // The beach: sand, the sea on the right, palms, umbrellas and a boat now and then.
    const int beach = static_cast<int>(RoadSkin::Sandbeach);
    RegisterGround(beach, [](engine::Node& root) {
        Band(root, -300.0f, 10.0f, -0.08f, C{0.93f, 0.82f, 0.6f, 1});
        Band(root, 9.5f, 300.0f, -0.3f, C{0.16f, 0.55f, 0.82f, 1});
        FarRoad(root, C{0.84f, 0.67f, 0.46f, 1});
    });
    RegisterBlocks(beach, {[](engine::Node& root) {
                               Palm(root, -5.5f, 4.0f, -1.0f);
                               Palm(root, -8.5f, 24.0f, -0.6f);
                               Umbrella(root, 5.5f, 10.0f, C{1.0f, 0.35f, 0.37f, 1});
                               Umbrella(root, 7.5f, 30.0f, C{1.0f, 0.82f, 0.25f, 1});
                           },
                           [](engine::Node& root) {
                               Palm(root, -6.0f, 14.0f, -0.8f);
                               Palm(root, 8.0f, 32.0f, 1.0f);
                               Umbrella(root, 5.2f, 4.0f, C{0.23f, 0.53f, 1.0f, 1});
                               Umbrella(root, -5.0f, 30.0f, C{1.0f, 0.62f, 0.11f, 1});
                               Boat(root, 24.0f, 20.0f);
                           }});

    // The circuit: run-off, gravel and grass, grandstands, tyre walls, banners and gantries.
    const int f1 = static_cast<int>(RoadSkin::F1);
    RegisterGround(f1, [](engine::Node& root) {
        Band(root, -300.0f, 300.0f, -0.08f, C{0.36f, 0.68f, 0.29f, 1});
        Band(root, 4.3f, 9.0f, -0.07f, C{0.8f, 0.74f, 0.58f, 1});
        Band(root, -4.6f, 4.3f, -0.06f, C{0.33f, 0.34f, 0.37f, 1});
        FarRoad(root, C{0.2f, 0.21f, 0.24f, 1});
    });
    RegisterBlocks(f1, {[](engine::Node& root) {
                            Grandstand(root, -1.0f, 8.0f, 2.0f, 36.0f, C{0.9f, 0.22f, 0.27f, 1});
                            Banner(root, -5.0f, 0.5f, 4.0f, 14.0f, 1.0f);
                            TyreWall(root, 9.6f, 0.5f, 39.0f);
                            Banner(root, -5.0f, 0.5f, 22.0f, 14.0f, 1.0f);
                        },
                        [](engine::Node& root) {
                            Grandstand(root, 1.0f, 10.5f, 4.0f, 32.0f, C{0.23f, 0.53f, 1.0f, 1});
                            TyreWall(root, -5.4f, 0.5f, 39.0f);
                            Banner(root, 9.6f, 0.5f, 6.0f, 14.0f, 1.0f);
                            Banner(root, -13.0f, 4.0f, 12.0f, 16.0f, 3.0f);
                            Tree(root, -18.0f, 34.0f, 1.6f);
                            // Not in the first block: the start line keeps its sky clear.
                            Gantry(root, 20.0f);
                        }});

    // The science park: a glowing grid at night, towers and pylons.
    const int science = static_cast<int>(RoadSkin::Science);
    RegisterGround(science, [](engine::Node& root) {
        Band(root, -300.0f, 300.0f, -0.08f, C{0.09f, 0.12f, 0.28f, 1});
        FarRoad(root, C{0.1f, 0.12f, 0.27f, 1});
    });
    const C cyan{0.25f, 0.95f, 1.0f, 1};
    const C violet{0.72f, 0.35f, 1.0f, 1};
    RegisterBlocks(science, {[cyan, violet](engine::Node& root) {
                                 Tower(root, -13.0f, 8.0f, 4.0f, 22.0f, cyan);
                                 Tower(root, 14.0f, 26.0f, 5.0f, 16.0f, violet);
                                 Pylon(root, -5.5f, 28.0f, violet);
                                 Pylon(root, 5.5f, 8.0f, cyan);
                             },
                             [cyan, violet](engine::Node& root) {
                                 Tower(root, -15.0f, 28.0f, 5.0f, 14.0f, violet);
                                 Tower(root, 12.0f, 10.0f, 3.5f, 26.0f, cyan);
                                 Pylon(root, -5.5f, 8.0f, cyan);
                                 Pylon(root, 5.5f, 28.0f, violet);
                             }});
}
