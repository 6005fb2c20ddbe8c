/*
 * Lays track obstacles, road pieces and scenery from their templates and checks what a racer would
 * meet: closed lanes, coins, components, shapes, textures and clearances. Most tests take a kind
 * and lane from the footprint table, have the fixture's spawner lay it at distance 50, step the
 * engine so the colliders are in place, and then cast a ray per lane or walk the node tree. The
 * spawner is cleared before an object is laid, so a node from an earlier spawn must not be used
 * after the next one. Templates and sky materials are registered in static state, so the fixture
 * fills them before a test and clears them after it.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/ObjType.h"
#include "engine/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/Placeholder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/ThemePalette.h"
#include "scenes/TrackTemplates.h"
#include "track/CubeCell.h"
#include "track/CubeItem.h"
#include "track/GoldItem.h"
#include "track/Man_Cell.h"
#include "track/RampCell.h"
#include "track/RampItem.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/SkyMaterials.h"
#include "track/SpeedCell.h"

namespace {

class TrackTemplatesTest : public ::testing::Test {
protected:
    // The templates are registered before the spawner lays anything, since a spawned object is
    // built from them. The spawner is given cubeRoot as the parent of what it lays, which is how
    // the tests find the objects again.
    TrackTemplatesTest() {
        RegisterTrackTemplates();
        spawner = engine::Node::Create("RoadObj")->AddComponent<RoadObj_Logic>();
        cubeRoot = engine::Node::Create("CubeRoot", &spawner->node());
        spawner->cubeRoot = cubeRoot;
    }
    // This body runs before the engine member is destroyed. What it clears is not owned by the
    // fixture and would otherwise carry over into the next test.
    ~TrackTemplatesTest() override {
        engine::Templates::Clear();
        SkyMaterials::Clear();
    }

    // One object of kind in lane at distance 50, as the spawner lays it, with the physics caught up.
    engine::Node* Spawn(int skin, ObjType kind, int lane) {
        // Without this, GetChild(0) below would return the object of an earlier call.
        spawner->ClearAllObjs();
        auto row = std::make_shared<CurveObjCfg>();
        row->id = 1;
        row->objType = kind;
        // The distance lies along world z. ClosedLanes casts from z 40 over a length of 20, so an
        // object at 50 sits in the middle of the tested stretch.
        row->X_Distance = 50.0f;
        row->Y_Cell = lane;
        // The null argument is the gold: no coins are laid, and the obstacle is the child returned
        // below.
        spawner->New(0.0f, skin, nullptr, row);
        engine.Step(0.05);
        return cubeRoot->GetChild(0);
    }

    // The lanes whose look-ahead ray (from 0.5 up, as the racers cast it) meets the "CubeCell" layer.
    static std::set<int> ClosedLanes(std::vector<engine::Collider*>* hits = nullptr) {
        // Lane n has its centre at x = n - 3, so lanes 1 to 5 are cast at x -2, -1, 0, 1 and 2.
        // Only the middle of a lane is probed. When hits is given it is appended to, in lane
        // order, with one collider for each closed lane.
        std::set<int> lanes;
        for (int lane = 1; lane <= 5; ++lane) {
            const auto hit = engine::Physics::Raycast({lane - 3.0f, 0.5f, 40.0f}, {0.0f, 0.0f, 1.0f}, 20.0f,
                                                      engine::Layers::Mask({"CubeCell"}));
            if (hit) {
                lanes.insert(lane);
                if (hits != nullptr) {
                    hits->push_back(hit->collider);
                }
            }
        }
        return lanes;
    }

    // What a kind looks like without its colours: every drawn part's mesh, place, size and turn.
    static std::string Shape(engine::Node& root) {
        std::vector<std::string> lines;
        for (const engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::Node& n = r->node();
            // The root's x is taken off and added back, so x stays a world position while y and z
            // are relative to the root. A part at x -2 under a root at x -2 is written as -2.00
            // and not as 0.00, which keeps a left kind apart from a right kind built of the same
            // parts.
            const glm::vec3 p = n.position() - root.position() + glm::vec3(root.position().x, 0.0f, 0.0f);
            const glm::vec3 s = n.lossyScale();
            const glm::vec3 e = n.eulerAngles();
            // Rounding to hundredths, and to whole degrees for the turn, hides floating-point
            // noise; it also means that a smaller difference does not count as a different shape.
            lines.push_back(fmt::format("{} {:.2f},{:.2f},{:.2f} {:.2f},{:.2f},{:.2f} {:.0f},{:.0f},{:.0f}",
                                        static_cast<int>(r->mesh), p.x, p.y, p.z, s.x, s.y, s.z, e.x, e.y,
                                        e.z));
        }
        // Sorted so that the text depends on the parts alone and not on the order in which the
        // tree lists them.
        std::sort(lines.begin(), lines.end());
        return fmt::format("{}", fmt::join(lines, "; "));
    }

    engine::Engine engine;
    RoadObj_Logic* spawner = nullptr;
    engine::Node* cubeRoot = nullptr;
};

// One expectation: a kind spawned in lane must make ClosedLanes return exactly closed.
struct Footprint {
    ObjType kind;
    int lane;
    std::set<int> closed;
};

// The lanes each kind closes, from the designers' table; fixed-lane kinds carry their fixed lane.
const std::vector<Footprint>& Footprints() {
    // The lane passed in need not be a closed one. The four locks stand for their open lane:
    // Cube7_Lock in lane 1 closes 2 to 5. Ramps 1 to 5 are all spawned in lane 3 yet meet the ray
    // in the lane of their own number. Cube4_3Cell has two rows to show that it moves with its
    // lane: centre 3 closes 2, 3, 4 and centre 2 closes 1, 2, 3. A speed pad closes nothing.
    static const std::vector<Footprint> table = {
        {ObjType::Cube1_Cell, 2, {2}},
        {ObjType::Cube2_Cell, 4, {4}},
        {ObjType::Cube3_1Cell, 5, {5}},
        {ObjType::Cube3_2Left, 1, {1, 2}},
        {ObjType::Cube3_2Right, 5, {4, 5}},
        {ObjType::Cube4_1Left, 1, {1}},
        {ObjType::Cube4_1Right, 5, {5}},
        {ObjType::Cube4_2Left, 1, {1, 2}},
        {ObjType::Cube4_2Right, 5, {4, 5}},
        {ObjType::Cube4_3Cell, 3, {2, 3, 4}},
        {ObjType::Cube4_3Cell, 2, {1, 2, 3}},
        {ObjType::Cube5_1Left, 1, {1}},
        {ObjType::Cube5_1Right, 5, {5}},
        {ObjType::Cube5_2Left, 1, {1, 2}},
        {ObjType::Cube5_2Right, 5, {4, 5}},
        {ObjType::Cube7_Lock, 1, {2, 3, 4, 5}},
        {ObjType::Cube11_Lock, 5, {1, 2, 3, 4}},
        {ObjType::F_Cell, 2, {1, 2, 3}},
        {ObjType::H_Cell, 3, {2, 3, 4}},
        {ObjType::K_Cell, 4, {3, 4, 5}},
        {ObjType::M_Lock, 3, {1, 5}},
        {ObjType::W_Lock, 3, {2, 4}},
        {ObjType::Man_Cell, 1, {1}},
        {ObjType::Man_Cell, 3, {3}},
        {ObjType::Man_Cell, 5, {5}},
        {ObjType::Ramp1, 3, {1}},
        {ObjType::Ramp2, 3, {2}},
        {ObjType::Ramp3, 3, {3}},
        {ObjType::Ramp4, 3, {4}},
        {ObjType::Ramp5, 3, {5}},
        {ObjType::Ramp6, 3, {2, 3, 4}},
        {ObjType::Speed_Cell, 2, {}},
    };
    return table;
}

} // namespace

TEST_F(TrackTemplatesTest, EveryKindClosesTheLanesTheSegmentTablesAssumeInEveryTheme) {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        for (const Footprint& f : Footprints()) {
            Spawn(skin, f.kind, f.lane);
            // Whole sets are compared, so a lane closed by mistake fails just as a lane left open
            // does.
            EXPECT_EQ(ClosedLanes(), f.closed)
                << "theme " << skin << " " << ObjTypeName(f.kind) << " lane " << f.lane;
        }
    }
}

// A lock's coins lie in its fixed lane, so that lane must be its way through: a ball anywhere across
// that lane, from the road to its top, passes the lock untouched.
TEST_F(TrackTemplatesTest, ALocksCoinsLieOnItsWayThrough) {
    for (ObjType kind : {ObjType::Cube7_Lock, ObjType::Cube11_Lock, ObjType::M_Lock, ObjType::W_Lock}) {
        const int lane = ObjTypeFixedLane(kind).value();
        spawner->ClearAllObjs();
        // The first value is the number of coins, which is counted again below.
        const CubeGoldInfo gold{3, 2.0f};
        auto row = std::make_shared<CurveObjCfg>();
        row->objType = kind;
        row->X_Distance = 50.0f;
        row->Y_Cell = lane;
        spawner->New(0.0f, 4, &gold, row);
        engine.Step(0.05);
        int coins = 0;
        // The lock itself is also a child of cubeRoot, so coins are picked out by their GoldItem.
        for (int i = 0; i < cubeRoot->ChildCount(); ++i) {
            if (const engine::Node* coin = cubeRoot->GetChild(i); coin->GetComponent<GoldItem>() != nullptr) {
                ++coins;
                EXPECT_FLOAT_EQ(coin->position().x, lane - 3.0f) << ObjTypeName(kind);
            }
        }
        // The position check above passes when there are no coins at all; this count rules that
        // out.
        EXPECT_EQ(coins, 3) << ObjTypeName(kind);
        // Nine rays cover the cross-section of the way through. For lane 1, with its centre at x
        // -2, they run at x -2.35, -2 and -1.65, each at heights 0.05, 0.35 and 0.65. ClosedLanes
        // casts just one ray at the centre and would miss a part that reaches in from the side.
        for (float dx : {-0.35f, 0.0f, 0.35f}) {
            for (float y : {0.05f, 0.35f, 0.65f}) {
                EXPECT_FALSE(engine::Physics::Raycast({lane - 3.0f + dx, y, 40.0f}, {0.0f, 0.0f, 1.0f}, 20.0f,
                                                      engine::Layers::Mask({"CubeCell"})))
                    << ObjTypeName(kind) << " lane " << lane << " at " << dx << ", " << y;
            }
        }
    }
}

// A turn about z by 90 degrees tips an upright figure towards lower x, and by -90 towards higher
// x. The figure goes on closing its own lane as well.
TEST_F(TrackTemplatesTest, AFigureLyingDownAlsoClosesItsInnerNeighbourOrEitherNeighbourInTheMiddle) {
    struct Case {
        int lane;
        float angle;
        std::set<int> closed;
    };
    // In the outer lanes only the turn towards the road is tried: lane 1 falls to lane 2 with -90,
    // lane 5 to lane 4 with 90. The middle lane is tried both ways.
    const Case cases[] = {{1, -90.0f, {1, 2}}, {5, 90.0f, {4, 5}}, {3, 90.0f, {2, 3}}, {3, -90.0f, {3, 4}}};
    for (const Case& c : cases) {
        engine::Node* figure = Spawn(4, ObjType::Man_Cell, c.lane);
        figure->GetComponent<CubeItem>()->manRotateTrans->SetLocalEulerAngles({0.0f, 0.0f, c.angle});
        // Spawn stepped the engine before the figure was turned, so another step is needed for the
        // rays to meet the colliders in their new place.
        engine.Step(0.02);
        EXPECT_EQ(ClosedLanes(), c.closed) << "lane " << c.lane << " at " << c.angle;
    }
}

TEST_F(TrackTemplatesTest, TemplatesCarryTheComponentsTheGameLooksFor) {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        for (const Footprint& f : Footprints()) {
            const std::string what = fmt::format("theme {} {}", skin, ObjTypeName(f.kind));
            engine::Node* obj = Spawn(skin, f.kind, f.lane);
            // Comparing the presence of the component with a condition checks both directions:
            // kinds that need it have it, and the others do not.
            EXPECT_EQ(obj->GetComponent<CubeItem>() != nullptr, IsCubeObjType(f.kind)) << what;
            EXPECT_EQ(obj->GetComponent<SpeedCell>() != nullptr, f.kind == ObjType::Speed_Cell) << what;
            // Kinds numbered above 100 count as ramps here, apart from the speed pad.
            const bool ramp = static_cast<int>(f.kind) > 100 && f.kind != ObjType::Speed_Cell;
            EXPECT_EQ(obj->GetComponent<RampItem>() != nullptr, ramp) << what;
            if (f.kind == ObjType::Man_Cell) {
                EXPECT_NE(obj->GetComponent<Man_Cell>(), nullptr);
                engine::Node* pivot = obj->GetComponent<CubeItem>()->manRotateTrans.Get();
                ASSERT_NE(pivot, nullptr) << what;
                // The stopping parts must hang under the pivot. If they were beside it, turning
                // the pivot would tip the picture while the colliders stayed upright.
                EXPECT_FALSE(pivot->GetComponentsInChildren<CubeCell>().empty()) << what;
            }
            // Every part on the "CubeCell" layer is a trigger; outside ramps each stops racers.
            for (engine::Collider* c : obj->GetComponentsInChildren<engine::Collider>()) {
                EXPECT_TRUE(c->isTrigger()) << what;
                const bool onCubeLayer = c->node().layer() == engine::Layers::NameToLayer("CubeCell");
                const bool stops = c->node().GetComponent<CubeCell>() != nullptr;
                // This also fails for a CubeCell that is off the layer, which the look-ahead ray
                // could not see. Ramp parts are on the layer, so the ray finds them, but carry no
                // CubeCell.
                EXPECT_EQ(stops, onCubeLayer && !ramp) << what << " " << c->node().name();
            }
        }
        engine::Node* pad = Spawn(skin, ObjType::Speed_Cell, 3);
        EXPECT_NE(pad->GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(pad->Find("Arrow"), nullptr) << "a speed pad shows arrows";
        spawner->ClearAllObjs();
        const CubeGoldInfo gold{1, 2.0f};
        auto row = std::make_shared<CurveObjCfg>();
        row->objType = ObjType::Cube2_Cell;
        row->Y_Cell = 3;
        spawner->New(0.0f, skin, &gold, row);
        // Child 0 is the block and child 1 its single coin. The test must stop here on any other
        // count, because the next line reads child 1.
        ASSERT_EQ(cubeRoot->ChildCount(), 2);
        engine::Node* coin = cubeRoot->GetChild(1);
        EXPECT_NE(coin->GetComponent<GoldItem>(), nullptr);
        ASSERT_NE(coin->GetComponent<engine::Collider>(), nullptr);
        EXPECT_TRUE(coin->GetComponent<engine::Collider>()->isTrigger());
        // On that layer a coin would be met by the look-ahead ray and its lane would be taken for
        // closed.
        EXPECT_NE(coin->layer(), engine::Layers::NameToLayer("CubeCell"));
    }
}

TEST_F(TrackTemplatesTest, ARampIsRecognisedByItsParentAndRiddenInItsRampCellsLane) {
    // The values 101 to 106 are the numbers of Ramp1 to Ramp6.
    for (int v = 101; v <= 106; ++v) {
        const auto kind = static_cast<ObjType>(v);
        Spawn(4, kind, 3);
        std::vector<engine::Collider*> hits;
        const std::set<int> lanes = ClosedLanes(&hits);
        // With no hits the loop below would check nothing and pass.
        ASSERT_FALSE(hits.empty()) << ObjTypeName(kind);
        for (const engine::Collider* hit : hits) {
            // This goes the way from a ray's hit to the ramp: the collider's parent is known by
            // "Ramp" in its name, and the RampCell is then looked up beneath that parent. Renaming
            // the parent or putting another node between the two breaks the lookup.
            engine::Node* parent = hit->node().parent();
            ASSERT_NE(parent, nullptr);
            EXPECT_NE(parent->name().find("Ramp"), std::string::npos);
            const RampCell* cell = parent->GetComponentInChildren<RampCell>();
            ASSERT_NE(cell, nullptr);
            // Ramp1 to Ramp5 are ridden in the lane of their number: 101 gives x -2, which is lane
            // 1, and 105 gives x 2, lane 5. Ramp6 closes lanes 2 to 4 but is ridden in the middle,
            // at x 0.
            const float expectedX = v == 106 ? 0.0f : static_cast<float>(v - 103);
            EXPECT_FLOAT_EQ(cell->node().localPosition().x, expectedX) << ObjTypeName(kind);
            EXPECT_TRUE(lanes.contains(static_cast<int>(expectedX) + 3));
        }
    }
}

TEST_F(TrackTemplatesTest, EveryKindCanBeToldApartByItsShapeAlone) {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        // Made anew for each theme: two themes may share a shape, two kinds within one theme may
        // not.
        std::map<std::string, std::string> shapes; // shape → kind
        for (const Footprint& f : Footprints()) {
            if (f.kind == ObjType::Man_Cell && f.lane != 3) {
                continue; // one figure is enough: the same template in another lane
            }
            // The second row of this kind is the same block one lane over, which says nothing
            // about telling kinds apart.
            if (f.kind == ObjType::Cube4_3Cell && f.lane != 3) {
                continue;
            }
            const std::string shape = Shape(*Spawn(skin, f.kind, f.lane));
            EXPECT_FALSE(shape.empty());
            // emplace leaves an existing entry as it is, so on a clash the iterator points to the
            // kind that had the shape first and the message can name both.
            const auto [it, fresh] = shapes.emplace(shape, std::string(ObjTypeName(f.kind)));
            EXPECT_TRUE(fresh) << "theme " << skin << ": " << ObjTypeName(f.kind) << " looks like "
                               << it->second;
        }
    }
}

TEST_F(TrackTemplatesTest, EachThemeHasARoadPieceOfFiveLanesAndItsOwnSky) {
    std::set<std::tuple<float, float, float>> skies;
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        engine::Node* piece = engine::Instantiate(fmt::format("Game/RoadSkin/{}", skin));
        ASSERT_EQ(piece->GetComponent<engine::Placeholder>(), nullptr);
        const engine::Node* road = piece->Find("Road");
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->lossyScale().x, 5.0f);
        EXPECT_EQ(road->lossyScale().z, 5.0f);
        // The near edge lies at the piece's origin: with a length of 5 the centre is at z 2.5. A
        // piece placed at some z therefore covers from there to 5 further on.
        EXPECT_FLOAT_EQ(road->position().z - road->lossyScale().z / 2.0f, 0.0f);
        // The top face is at height 0 whatever the thickness; a slab 0.2 thick would have its
        // centre at y -0.1.
        EXPECT_FLOAT_EQ(road->position().y + road->lossyScale().y / 2.0f, 0.0f);
        // The surface, both kerbs and the near ground are the theme's own textures.
        const auto texture = [](const engine::Node* part) {
            // The name is a resource path without an extension. A part passed in here must have a
            // MeshRenderer, as the pointer is not checked.
            return part->GetComponent<engine::MeshRenderer>()->material.mainTexture();
        };
        EXPECT_EQ(texture(road), fmt::format("Game/RoadSkin/{}/road", skin));
        int kerbs = 0;
        for (int i = 0; i < piece->ChildCount(); ++i) {
            const engine::Node* part = piece->GetChild(i);
            if (part->name() == "Kerb") {
                ++kerbs;
                EXPECT_EQ(texture(part), fmt::format("Game/RoadSkin/{}/kerb", skin));
                // The kerb's inner edge, its distance from the middle less half its width, must
                // not reach into the road, whose half width is 2.5.
                EXPECT_GE(std::fabs(part->position().x) - part->lossyScale().x / 2.0f, 2.5f);
            }
        }
        EXPECT_EQ(kerbs, 2);
        // The near ground beside the kerbs on both sides, never under the road.
        int grounds = 0;
        for (int i = 0; i < piece->ChildCount(); ++i) {
            const engine::Node* part = piece->GetChild(i);
            if (part->name() == "Ground") {
                ++grounds;
                const bool left = part->position().x < 0.0f;
                EXPECT_EQ(texture(part),
                          fmt::format("Game/RoadSkin/{}/ground_{}", skin, left ? "left" : "right"));
                // Below the road's top face at 0, so the two surfaces do not share a height.
                EXPECT_LT(part->position().y, 0.0f);
                EXPECT_GE(std::fabs(part->position().x) - part->lossyScale().x / 2.0f, 2.5f);
            }
        }
        EXPECT_EQ(grounds, 2);

        const std::string skyPath = fmt::format("Game/Skybox/{}", skin);
        ASSERT_TRUE(SkyMaterials::Has(skyPath));
        const engine::Color tint = SkyMaterials::Load(skyPath).GetColor("_Tint");
        EXPECT_EQ(tint, ThemePalette::Of(static_cast<RoadSkin>(skin)).sky);
        // The channels are compared exactly, so skies that differ by the smallest step in one
        // channel count as two.
        skies.insert({tint.r, tint.g, tint.b});
    }
    // One distinct sky for each of five themes; a theme added to RoadSkinCount needs this number
    // changed too.
    EXPECT_EQ(skies.size(), 5u);
}

namespace {

// Every drawn part under a node, with the corners of its mesh's unit box in the world.
void EachPart(engine::Node& node, const std::function<void(const engine::Node&, const engine::MeshRenderer&,
                                                           glm::vec3, glm::vec3)>& visit) {
    if (const auto* drawn = node.GetComponent<engine::MeshRenderer>()) {
        // Started the wrong way round, so that the first corner replaces both.
        glm::vec3 lo(1e9f);
        glm::vec3 hi(-1e9f);
        for (int c = 0; c < 8; ++c) {
            // The three bits of c choose the side on x, y and z: c = 5 is binary 101 and gives
            // (0.5, -0.5, 0.5).
            glm::vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            // The flat meshes have no thickness.
            if (drawn->mesh == engine::Mesh::Plane) {
                corner.y = 0.0f;
            } else if (drawn->mesh == engine::Mesh::Quad) {
                corner.z = 0.0f;
            }
            // The corners are moved to the world first and then measured, so the box stays aligned
            // to the axes. For a turned part it is larger than the part: a unit cube turned 45
            // degrees about y measures about 1.41 across.
            const glm::vec3 p = node.TransformPoint(corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        visit(node, *drawn, lo, hi);
    }
    // Children are visited even when the node itself draws nothing, since group nodes have no
    // renderer.
    for (int i = 0; i < node.ChildCount(); ++i) {
        EachPart(*node.GetChild(i), visit);
    }
}

} // namespace

TEST_F(TrackTemplatesTest, EveryThemeIsAPlaceWithGroundToTheHorizonAndSceneryClearOfTheRoad) {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        SCOPED_TRACE(skin);
        // Keeps everything built for this theme, for the texture check at the end.
        std::vector<engine::Node*> built = {engine::Instantiate(fmt::format("Game/RoadSkin/{}", skin))};
        const std::string groundPath = fmt::format("Game/Scenery/{}/Ground", skin);
        ASSERT_TRUE(engine::Templates::Has(groundPath));
        engine::Node* ground = engine::Instantiate(groundPath);
        built.push_back(ground);
        // The far ground covers the road and both sides from under the far end of the road's ring
        // (at least 60 ahead of the player, the ground at most 20 behind) to beyond the haze.
        // Behind the start line too, where the ring has no pieces yet.
        bool underRoadAhead = false;
        bool underRoadBehind = false;
        EachPart(*ground,
                 [&](const engine::Node&, const engine::MeshRenderer& r, glm::vec3 lo, glm::vec3 hi) {
                     EXPECT_EQ(r.mesh, engine::Mesh::Plane);
                     EXPECT_LT(hi.y, 0.0f);
                     // A single plane has to span the road's full width and the full length asked
                     // for. Two planes that cover it only together do not pass, and neither does
                     // one from z 45 to 300, as it starts beyond 40.
                     const bool road = lo.x <= -2.5f && hi.x >= 2.5f;
                     underRoadAhead = underRoadAhead || (road && lo.z <= 40.0f && hi.z >= 250.0f);
                     underRoadBehind = underRoadBehind || (road && lo.z <= -30.0f && hi.z >= 0.0f);
                 });
        EXPECT_TRUE(underRoadAhead);
        EXPECT_TRUE(underRoadBehind);

        int blocks = 0;
        // Blocks are numbered from 0 without gaps. The first missing number ends the loop, so a
        // block after a gap would go unchecked; blocks ends up as the count.
        for (; engine::Templates::Has(fmt::format("Game/Scenery/{}/Block{}", skin, blocks)); ++blocks) {
            engine::Node* block = engine::Instantiate(fmt::format("Game/Scenery/{}/Block{}", skin, blocks));
            built.push_back(block);
            int props = 0;
            EachPart(*block,
                     [&](const engine::Node& part, const engine::MeshRenderer&, glm::vec3 lo, glm::vec3 hi) {
                         ++props;
                         // Beside the road and its kerbs, or high over the racers (a lamp, a gantry's beam).
                         const bool clear = lo.x >= 2.8f || hi.x <= -2.8f || lo.y >= 3.5f;
                         EXPECT_TRUE(clear) << part.name() << " stands on the road";
                         // A block's parts stay within its own stretch, from its origin to 40
                         // ahead.
                         EXPECT_GE(lo.z, 0.0f) << part.name();
                         EXPECT_LE(hi.z, 40.0f) << part.name();
                     });
            EXPECT_GT(props, 0);
            EXPECT_TRUE(block->GetComponentsInChildren<engine::Collider>(true).empty())
                << "scenery never stops a racer";
        }
        EXPECT_GE(blocks, 1);

        // The side cube is added for this theme alone, so that its textures are checked along with
        // the rest.
        if (skin == static_cast<int>(RoadSkin::QiuChang)) {
            built.push_back(engine::Instantiate(SideCubeTemplate()));
        }
        // Every texture a part names was drawn by the build.
        for (engine::Node* node : built) {
            EachPart(
                *node, [&](const engine::Node& part, const engine::MeshRenderer& r, glm::vec3, glm::vec3) {
                    const std::string& texture = r.material.mainTexture();
                    // A part without a texture name is drawn in plain colour and needs no file.
                    if (!texture.empty()) {
                        EXPECT_TRUE(engine::Resources::Global().ResolveFile(texture, {".png"}).has_value())
                            << part.name() << ": " << texture;
                    }
                });
        }
    }
}

// A block is drawn as its theme's things (crates, cones, drums, tyres, crystals, huts, walls), but
// never outside the colliders that stop a racer: what a player sees to dodge is what is there.
TEST_F(TrackTemplatesTest, EveryThemesBlocksAreDrawnWithinTheirColliders) {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        for (const Footprint& f : Footprints()) {
            const std::string_view name = ObjTypeName(f.kind);
            // Takes in the locks named Cube7 and Cube11; figures, ramps, speed pads and the
            // lettered kinds are left out.
            if (name.substr(0, 4) != "Cube") {
                continue;
            }
            SCOPED_TRACE(fmt::format("theme {} {}", skin, name));
            engine::Node* object = Spawn(skin, f.kind, f.lane);
            std::vector<std::pair<glm::vec3, glm::vec3>> cells;
            for (const CubeCell* cell : object->GetComponentsInChildren<CubeCell>(true)) {
                const auto* box = cell->node().GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr);
                // The pair is the collider's low and high corner in the world. That holds while a
                // cell is neither turned nor mirrored; otherwise the comparison below would need a
                // minimum and maximum over the corners.
                cells.emplace_back(cell->node().TransformPoint(box->center() - box->size() / 2.0f),
                                   cell->node().TransformPoint(box->center() + box->size() / 2.0f));
            }
            int drawn = 0;
            EachPart(*object, [&](const engine::Node& part, const engine::MeshRenderer& r, glm::vec3 lo,
                                  glm::vec3 hi) {
                // Shadows are not something to dodge, so they may spread past the block; they do
                // not count as drawn parts either.
                if (r.boxShadow || r.blobShadow) {
                    return;
                }
                ++drawn;
                // A part must fit inside one cell with 0.01 to spare. For a cell from -0.5 to 0.5
                // a part may reach 0.509 but not 0.52, and a part lying across two neighbouring
                // cells fails even if they cover it together.
                const bool within = std::any_of(cells.begin(), cells.end(), [&](const auto& cell) {
                    return glm::all(glm::greaterThanEqual(lo, cell.first - 0.01f)) &&
                           glm::all(glm::lessThanEqual(hi, cell.second + 0.01f));
                });
                EXPECT_TRUE(within) << part.name();
            });
            EXPECT_GT(drawn, 0);
        }
    }
}
