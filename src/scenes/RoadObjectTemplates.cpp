// The road objects of every theme: blocks, letter shapes, the swinging figure, ramps, the speed
// pad and the coin. Each template is built around its root, which the spawner puts at the object's
// distance and (except ramps) at its lane; the lanes each kind closes follow the designers' table
// in docs/content.md.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/ObjType.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "profile/UserManager.h"
#include "scenes/EffectTemplates.h"
#include "scenes/TemplateParts.h"
#include "scenes/ThemePalette.h"
#include "scenes/TrackTemplates.h"
#include "track/CubeItem.h"
#include "track/GoldItem.h"
#include "track/Man_Cell.h"
#include "track/RampCell.h"
#include "track/RampItem.h"
#include "track/RoadObj_Logic.h"
#include "track/SpeedCell.h"

namespace {

constexpr float kCube = 0.8f;

// A column of stacked cubes at a sideways offset from the root.
struct ColumnSpec {
    float offset;
    int stack;
};

// The blocks: N cubes over the lanes their name gives, so that each kind has its own outline.
const std::vector<std::pair<ObjType, std::vector<ColumnSpec>>>& BlockShapes() {
    static const std::vector<std::pair<ObjType, std::vector<ColumnSpec>>> shapes = {
        {ObjType::Cube1_Cell, {{0, 1}}},
        {ObjType::Cube2_Cell, {{0, 2}}},
        {ObjType::Cube3_1Cell, {{0, 3}}},
        {ObjType::Cube3_2Left, {{0, 2}, {1, 1}}},
        {ObjType::Cube3_2Right, {{-1, 1}, {0, 2}}},
        {ObjType::Cube4_1Left, {{0, 4}}},
        {ObjType::Cube4_1Right, {{0, 4}}},
        {ObjType::Cube4_2Left, {{0, 2}, {1, 2}}},
        {ObjType::Cube4_2Right, {{-1, 2}, {0, 2}}},
        {ObjType::Cube4_3Cell, {{-1, 1}, {0, 2}, {1, 1}}},
        {ObjType::Cube5_1Left, {{0, 5}}},
        {ObjType::Cube5_1Right, {{0, 5}}},
        {ObjType::Cube5_2Left, {{0, 3}, {1, 2}}},
        {ObjType::Cube5_2Right, {{-1, 2}, {0, 3}}},
        // Locks leave one edge lane open: the way through.
        {ObjType::Cube7_Lock, {{-1, 2}, {0, 2}, {1, 2}, {2, 1}}},
        {ObjType::Cube11_Lock, {{-2, 3}, {-1, 3}, {0, 3}, {1, 2}}},
    };
    return shapes;
}

// What a template is built from: the theme's colours (with the colour-vision setting's signals)
// and the theme, whose obstacles are things of its place.
struct Look {
    ThemePalette colours;
    int theme;

    // The theme's colours, lifted for the race's light (ThemePalette::kObjectLift).
    static Look Of(int theme, ColourVision vision) {
        Look look{ThemePalette::Of(static_cast<RoadSkin>(theme), vision), theme};
        for (engine::Color* c :
             {&look.colours.block, &look.colours.letter, &look.colours.figure, &look.colours.ramp,
              &look.colours.speedPad, &look.colours.arrow, &look.colours.gold}) {
            *c = ThemePalette::Lifted(*c);
        }
        return look;
    }

    std::string Texture(std::string_view name) const {
        return fmt::format("Game/Obstacle/{}/{}", theme, name);
    }
};

constexpr const char* kRail = "Game/Obstacle/rail";
constexpr const char* kStripes = "Game/Obstacle/stripes";

engine::Color Darker(const engine::Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A lone block (a column one cube high) as the theme's prop, within the cube's collider: a crate,
// a traffic cone on its foot, an oil drum, a stack of three tyres, a crystal on a plate.
void LoneProp(engine::Node& root, float x, const Look& look) {
    const engine::Color& c = look.colours.block;
    const std::string prop = look.Texture("prop");
    switch (look.theme) {
    case 2:
        parts::Box(root, "ConeFoot", {x, 0.04f, 0.0f}, {0.78f, 0.08f, 0.78f},
                   engine::Color{0.16f, 0.16f, 0.19f, 1});
        parts::Textured(
            parts::Add(root, "Cone", engine::Mesh::Cone, {x, 0.44f, 0.0f}, {0.66f, 0.72f, 0.66f}, c), prop);
        break;
    case 3:
        parts::Textured(
            parts::Add(root, "Drum", engine::Mesh::Cylinder, {x, 0.4f, 0.0f}, {0.74f, 0.8f, 0.74f}, c), prop);
        break;
    case 4:
        for (int k = 0; k < 3; ++k) {
            parts::Textured(parts::Add(root, "Tyre", engine::Mesh::Cylinder,
                                       {x, 0.135f + 0.265f * static_cast<float>(k), 0.0f},
                                       {0.78f, 0.25f, 0.78f}, c),
                            prop);
        }
        break;
    case 5:
        parts::Add(root, "CrystalPlate", engine::Mesh::Cylinder, {x, 0.04f, 0.0f}, {0.76f, 0.08f, 0.76f},
                   Darker(c, 0.55f));
        // Two cones base to base: the lower one upside down.
        parts::Textured(parts::Add(root, "Crystal", engine::Mesh::Cone, {x, 0.3f, 0.0f}, {0.7f, 0.44f, 0.7f},
                                   c, {180.0f, 0.0f, 0.0f}),
                        prop);
        parts::Textured(
            parts::Add(root, "Crystal", engine::Mesh::Cone, {x, 0.66f, 0.0f}, {0.7f, 0.28f, 0.7f}, c), prop);
        break;
    default:
        parts::Textured(parts::Box(root, "Cube", {x, kCube / 2.0f, 0.0f}, glm::vec3(kCube * 0.97f), c), prop);
        break;
    }
}

// A column of cubes: the theme's stacked obstacle (crates, a striped barrier, a beach hut under its
// roof, a circuit wall, a force field), or its lone prop when one cube high.
void Column(engine::Node& root, float x, int stack, const Look& look) {
    if (stack == 1) {
        LoneProp(root, x, look);
        return;
    }
    const engine::Color& c = look.colours.block;
    const std::string block = look.Texture("block");
    const float size = kCube * 0.97f;
    for (int k = 0; k < stack; ++k) {
        const float y = kCube * (static_cast<float>(k) + 0.5f);
        if (look.theme == 3 && k == stack - 1) {
            // The hut's top cube: a lower wall under a gable roof, its ridge along the road.
            const float wall = 0.45f;
            const float bottom = kCube * static_cast<float>(k);
            parts::Textured(parts::Box(root, "Cube", {x, bottom + wall / 2.0f, 0.0f}, {size, wall, size}, c),
                            block);
            const float roof = size - wall;
            parts::Add(root, "Roof", engine::Mesh::Wedge,
                       {x - size / 4.0f, bottom + wall + roof / 2.0f, 0.0f}, {size, roof, size / 2.0f},
                       Darker(c, 0.7f), {0.0f, 90.0f, 0.0f});
            parts::Add(root, "Roof", engine::Mesh::Wedge,
                       {x + size / 4.0f, bottom + wall + roof / 2.0f, 0.0f}, {size, roof, size / 2.0f},
                       Darker(c, 0.7f), {0.0f, -90.0f, 0.0f});
            continue;
        }
        parts::Textured(parts::Box(root, "Cube", {x, y, 0.0f}, glm::vec3(size), c), block);
    }
}

void BuildBlock(engine::Node& root, const std::vector<ColumnSpec>& columns, const Look& look) {
    root.AddComponent<CubeItem>();
    const float left = columns.front().offset;
    const float right = columns.back().offset;
    parts::GroundShadow(root, {(left + right) / 2.0f, 0.0f}, {right - left + kCube, kCube});
    for (const ColumnSpec& c : columns) {
        Column(root, c.offset, c.stack, look);
        const float h = kCube * static_cast<float>(c.stack);
        parts::ObstacleCell(root, {c.offset, h / 2.0f, 0.0f}, {0.9f, h, kCube});
    }
}

// F, H and K stand on a base across their lane and both neighbours; strokes 0.3 thick.
constexpr float kStroke = 0.3f;
constexpr float kLetterDepth = 0.4f;
constexpr float kBaseTop = 0.5f;
constexpr float kLetterTop = 2.6f;

// A letter's strokes are outlined rails; its base, a hurdle's striped board.
void LetterStroke(engine::Node& root, const glm::vec2& a, const glm::vec2& b, const engine::Color& c) {
    parts::Textured(parts::Stroke(root, "Stroke", a, b, kStroke, kLetterDepth, c), kRail);
}

void BuildWideLetter(engine::Node& root, ObjType kind, const Look& look) {
    root.AddComponent<CubeItem>();
    parts::GroundShadow(root, {0.0f, 0.0f}, {2.8f, 0.6f});
    parts::Textured(
        parts::Box(root, "Base", {0.0f, kBaseTop / 2.0f, 0.0f}, {2.8f, kBaseTop, 0.6f}, look.colours.block),
        kStripes);
    const engine::Color& c = look.colours.letter;
    const float mid = (kBaseTop + kLetterTop) / 2.0f;
    const float top = kLetterTop - kStroke / 2.0f;
    switch (kind) {
    case ObjType::F_Cell:
        LetterStroke(root, {-1.0f, kBaseTop}, {-1.0f, top}, c);
        LetterStroke(root, {-1.0f, top}, {1.0f, top}, c);
        LetterStroke(root, {-1.0f, mid}, {0.5f, mid}, c);
        break;
    case ObjType::H_Cell:
        LetterStroke(root, {-1.0f, kBaseTop}, {-1.0f, top}, c);
        LetterStroke(root, {1.0f, kBaseTop}, {1.0f, top}, c);
        LetterStroke(root, {-1.0f, mid}, {1.0f, mid}, c);
        break;
    default: // K_Cell
        LetterStroke(root, {-1.0f, kBaseTop}, {-1.0f, top}, c);
        LetterStroke(root, {-0.8f, mid}, {1.0f, top}, c);
        LetterStroke(root, {-0.8f, mid}, {1.0f, kBaseTop}, c);
        break;
    }
    parts::ObstacleCell(root, {0.0f, kLetterTop / 2.0f, 0.0f}, {2.8f, kLetterTop, 0.6f});
}

// M and W span the road; they close only the lanes where the letter meets the road, and a ball
// passes under the strokes between them. Both leave the middle lane, their fixed lane and the lane
// of their coins, open: the M's V and the W's peak hang above it.
constexpr float kSpanLetterGap = 1.1f; // where the M's V ends: above a ball (0.7 high)

void BuildSpanLetter(engine::Node& root, ObjType kind, const Look& look) {
    root.AddComponent<CubeItem>();
    const engine::Color& c = look.colours.letter;
    const float top = kLetterTop - kStroke / 2.0f;
    std::vector<float> feet;
    if (kind == ObjType::M_Lock) {
        LetterStroke(root, {-2.0f, 0.0f}, {-2.0f, top}, c);
        LetterStroke(root, {2.0f, 0.0f}, {2.0f, top}, c);
        LetterStroke(root, {-2.0f, top}, {0.0f, kSpanLetterGap}, c);
        LetterStroke(root, {2.0f, top}, {0.0f, kSpanLetterGap}, c);
        feet = {-2.0f, 2.0f};
    } else { // W_Lock
        LetterStroke(root, {-2.0f, top}, {-1.0f, 0.0f}, c);
        LetterStroke(root, {-1.0f, 0.0f}, {0.0f, 1.6f}, c);
        LetterStroke(root, {0.0f, 1.6f}, {1.0f, 0.0f}, c);
        LetterStroke(root, {1.0f, 0.0f}, {2.0f, top}, c);
        feet = {-1.0f, 1.0f};
    }
    for (float x : feet) {
        parts::GroundShadow(root, {x, 0.0f}, {0.7f, 0.6f});
        parts::Textured(parts::Box(root, "Foot", {x, 0.15f, 0.0f}, {0.7f, 0.3f, 0.6f}, look.colours.block),
                        kStripes);
        parts::ObstacleCell(root, {x, 0.5f, 0.0f}, {0.8f, 1.0f, 0.6f});
    }
}

// The figure's head and what marks it as someone of the place, within its collider (to 1.4 over
// the pivot, 0.2 before and behind it): an athlete's bib, a road worker's hard hat and bright
// band, a lifeguard's sun hat, a marshal's helmet and visor, a robot's square head and eyes.
void FigureOfThePlace(engine::Node& pivot, const Look& look) {
    const engine::Color& c = look.colours.figure;
    const engine::Color& mark = look.colours.block;
    const engine::Color dark{0.12f, 0.14f, 0.2f, 1.0f};
    switch (look.theme) {
    case 2:
        parts::Add(pivot, "Head", engine::Mesh::Sphere, {0.0f, 1.2f, 0.0f}, glm::vec3(0.32f), c);
        parts::Add(pivot, "HatBrim", engine::Mesh::Cylinder, {0.0f, 1.29f, 0.0f}, {0.4f, 0.03f, 0.4f}, mark);
        parts::Add(pivot, "Hat", engine::Mesh::Sphere, {0.0f, 1.31f, 0.0f}, {0.32f, 0.18f, 0.32f}, mark);
        parts::Box(pivot, "Band", {0.0f, 0.8f, -0.13f}, {0.46f, 0.08f, 0.02f},
                   ThemePalette::Lifted(engine::Color{1.0f, 1.0f, 0.6f, 1.0f}));
        break;
    case 3:
        parts::Add(pivot, "Head", engine::Mesh::Sphere, {0.0f, 1.2f, 0.0f}, glm::vec3(0.32f), c);
        parts::Add(pivot, "HatBrim", engine::Mesh::Cylinder, {0.0f, 1.3f, 0.0f}, {0.4f, 0.03f, 0.4f},
                   look.colours.letter);
        parts::Add(pivot, "Hat", engine::Mesh::Cylinder, {0.0f, 1.35f, 0.0f}, {0.22f, 0.09f, 0.22f},
                   look.colours.letter);
        break;
    case 4:
        parts::Add(pivot, "Head", engine::Mesh::Sphere, {0.0f, 1.22f, 0.0f}, glm::vec3(0.36f), mark);
        parts::Box(pivot, "Visor", {0.0f, 1.23f, -0.15f}, {0.24f, 0.09f, 0.06f}, dark);
        break;
    case 5:
        parts::Box(pivot, "Head", {0.0f, 1.2f, 0.0f}, {0.3f, 0.28f, 0.28f}, c);
        parts::Box(pivot, "Eyes", {0.0f, 1.22f, -0.145f}, {0.2f, 0.06f, 0.02f}, mark);
        parts::Add(pivot, "Antenna", engine::Mesh::Cylinder, {0.0f, 1.37f, 0.0f}, {0.04f, 0.06f, 0.04f},
                   mark);
        break;
    default:
        parts::Add(pivot, "Head", engine::Mesh::Sphere, {0.0f, 1.22f, 0.0f}, glm::vec3(0.34f), c);
        parts::Box(pivot, "Bib", {0.0f, 0.78f, -0.13f}, {0.26f, 0.22f, 0.02f}, mark);
        break;
    }
}

// A figure on a round base; its body turns on the pivot at the top of the base, and lying down it
// reaches 1.4 sideways: across the next lane, short of the one after.
void BuildFigure(engine::Node& root, const Look& look) {
    const ThemePalette& colours = look.colours;
    auto* cube = root.AddComponent<CubeItem>();
    root.AddComponent<Man_Cell>();
    parts::GroundShadow(root, {0.0f, 0.0f}, {0.8f, 0.8f}, true, 0.55f);
    parts::Textured(parts::Add(root, "Base", engine::Mesh::Cylinder, {0.0f, 0.15f, 0.0f}, {0.7f, 0.3f, 0.7f},
                               colours.block),
                    kStripes);
    parts::ObstacleCell(root, {0.0f, 0.15f, 0.0f}, {0.7f, 0.3f, 0.7f});

    engine::Node* pivot = engine::Node::Create("manRotateTrans", &root);
    pivot->SetLocalPosition({0.0f, 0.3f, 0.0f});
    cube->manRotateTrans = pivot;
    const engine::Color& c = colours.figure;
    parts::Box(*pivot, "Leg", {-0.1f, 0.25f, 0.0f}, {0.15f, 0.5f, 0.2f}, c);
    parts::Box(*pivot, "Leg", {0.1f, 0.25f, 0.0f}, {0.15f, 0.5f, 0.2f}, c);
    parts::Box(*pivot, "Body", {0.0f, 0.75f, 0.0f}, {0.45f, 0.5f, 0.25f}, c);
    parts::Box(*pivot, "Arm", {-0.3f, 0.78f, 0.0f}, {0.12f, 0.45f, 0.15f}, c);
    parts::Box(*pivot, "Arm", {0.3f, 0.78f, 0.0f}, {0.12f, 0.45f, 0.15f}, c);
    FigureOfThePlace(*pivot, look);
    parts::ObstacleCell(*pivot, {0.0f, 0.6f, 0.0f}, {0.6f, 1.6f, 0.4f});
}

// A wedge 2 long rising to 0.7 in its lane(s), under the node "Ramp": the RampCell trigger over
// its lower half, and over its upper half a block on the "CubeCell" layer that the racers'
// look-ahead sees (it carries no CubeCell: racers ride ramps, nothing stops them there).
void BuildRamp(engine::Node& root, ObjType kind, const Look& look) {
    const ThemePalette& colours = look.colours;
    root.AddComponent<RampItem>();
    const bool wide = kind == ObjType::Ramp6;
    const float x = wide ? 0.0f : static_cast<float>(static_cast<int>(kind) - 100 - 3);
    const float w = wide ? 2.9f : 0.9f;

    engine::Node* ramp = engine::Node::Create("Ramp", &root);
    parts::Add(*ramp, "Wedge", engine::Mesh::Wedge, {x, 0.35f, 0.0f}, {w, 0.7f, 2.0f}, colours.ramp);
    parts::Box(*ramp, "Lip", {x, 0.35f, 1.05f}, {w, 0.7f, 0.1f}, colours.block);

    engine::Node* cell = engine::Node::Create("RampCell", ramp);
    cell->SetLocalPosition({x, 0.0f, 0.0f});
    cell->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, 0.35f, -0.5f), glm::vec3(w, 0.7f, 1.0f))
        ->SetIsTrigger(true);
    cell->AddComponent<RampCell>();

    engine::Node* block = engine::Node::Create("RampBlock", ramp);
    block->SetLayer(engine::Layers::NameToLayer("CubeCell"));
    block->SetLocalPosition({x, 0.0f, 0.0f});
    block->AddComponent<engine::BoxCollider>(glm::vec3(0.0f, 0.35f, 0.55f), glm::vec3(w, 0.7f, 1.1f))
        ->SetIsTrigger(true);
}

// A flat pad, rimmed and marked with chevrons, with three arrows pointing down the road.
void BuildSpeedPad(engine::Node& root, const Look& look) {
    const ThemePalette& colours = look.colours;
    root.AddComponent<SpeedCell>();
    parts::TriggerBox(root, {0.0f, 0.1f, 0.0f}, {0.9f, 0.2f, 2.0f});
    parts::Textured(parts::Box(root, "Pad", {0.0f, 0.02f, 0.0f}, {0.9f, 0.04f, 2.0f}, colours.speedPad),
                    "Game/Obstacle/pad");
    for (float z : {-0.6f, 0.0f, 0.6f}) {
        parts::Add(root, "Arrow", engine::Mesh::Box, {-0.125f, 0.05f, z + 0.125f}, {0.42f, 0.02f, 0.1f},
                   colours.arrow, {0.0f, -45.0f, 0.0f});
        parts::Add(root, "Arrow", engine::Mesh::Box, {0.125f, 0.05f, z + 0.125f}, {0.42f, 0.02f, 0.1f},
                   colours.arrow, {0.0f, 45.0f, 0.0f});
    }
}

// A coin standing on its edge, facing the runner, in a rim that outlines it against its road.
void BuildCoin(engine::Node& root, const Look& look) {
    const ThemePalette& colours = look.colours;
    root.AddComponent<engine::SphereCollider>(glm::vec3(0.0f, 0.5f, 0.0f), 0.35f)->SetIsTrigger(true);
    auto* coin = root.AddComponent<GoldItem>();
    coin->collectEffect = effects::CoinSparkleTemplate();
    parts::Add(root, "Coin", engine::Mesh::Cylinder, {0.0f, 0.5f, 0.0f}, {0.6f, 0.08f, 0.6f}, colours.gold,
               {90.0f, 0.0f, 0.0f});
    // Cream round the coin on the darker roads, brown on the beach's pale planks.
    const engine::Color rim = look.theme == 3 ? engine::Color{0.42f, 0.22f, 0.05f, 1.0f}
                                              : ThemePalette::Lifted(engine::Color{1.0f, 0.97f, 0.85f, 1.0f});
    parts::Add(root, "Rim", engine::Mesh::Cylinder, {0.0f, 0.5f, 0.005f}, {0.7f, 0.06f, 0.7f}, rim,
               {90.0f, 0.0f, 0.0f});
    // Its face towards the runner, the coin of the screens.
    engine::Node* face = parts::Add(root, "Face", engine::Mesh::Quad, {0.0f, 0.5f, -0.045f},
                                    {0.6f, 0.6f, 1.0f}, engine::Color{1, 1, 1, 1});
    auto* r = face->GetComponent<engine::MeshRenderer>();
    r->transparent = true;
    r->unlit = true;
    r->material.SetTexture("_MainTex", "Game/Fx/coin_face");
}

void Register(int skin, std::string_view kind, std::function<void(engine::Node&, const Look&)> build) {
    // The colours are looked up as each object is built, so a change of the colour-vision setting
    // shows on the next road laid out.
    engine::Templates::Register(
        RoadObj_Logic::TemplatePath(skin, kind), [skin, build = std::move(build)](engine::Node& root) {
            const ColourVision vision =
                UserManager::Ins != nullptr ? UserManager::Ins->colourVision : ColourVision::Standard;
            build(root, Look::Of(skin, vision));
        });
}

} // namespace

void RegisterRoadObjectTemplates() {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        for (const auto& shape : BlockShapes()) {
            const auto& columns = shape.second;
            Register(skin, ObjTypeName(shape.first),
                     [&columns](engine::Node& root, const Look& c) { BuildBlock(root, columns, c); });
        }
        for (ObjType kind : {ObjType::F_Cell, ObjType::H_Cell, ObjType::K_Cell}) {
            Register(skin, ObjTypeName(kind),
                     [kind](engine::Node& root, const Look& c) { BuildWideLetter(root, kind, c); });
        }
        for (ObjType kind : {ObjType::M_Lock, ObjType::W_Lock}) {
            Register(skin, ObjTypeName(kind),
                     [kind](engine::Node& root, const Look& c) { BuildSpanLetter(root, kind, c); });
        }
        Register(skin, ObjTypeName(ObjType::Man_Cell), BuildFigure);
        for (int v = 101; v <= 106; ++v) {
            const auto kind = static_cast<ObjType>(v);
            Register(skin, ObjTypeName(kind),
                     [kind](engine::Node& root, const Look& c) { BuildRamp(root, kind, c); });
        }
        Register(skin, ObjTypeName(ObjType::Speed_Cell), BuildSpeedPad);
        Register(skin, "Gold_Cell", BuildCoin);
    }
}
