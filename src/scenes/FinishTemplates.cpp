// The start and finish marks of every theme: the chequered start line in front of the ball, the
// chequered finish line where the race is decided and the finish gate round the target. Pictures
// only (nothing here has a collider), in the palette's colours so they read on every road.

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/TemplateParts.h"
#include "scenes/TrackTemplates.h"

namespace {

using C = engine::Color;
using engine::Mesh;

// The road's surface is at height 0 and 5 wide; the kerbs reach to 2.95.
constexpr float kLineWidth = 5.6f;
constexpr float kLineDepth = 0.7f;

// A chequered line lying on the road, centred on z.
void CheckerLine(engine::Node& root, float z) {
    parts::Textured(parts::Add(root, "CheckerLine", Mesh::Plane, {0.0f, 0.012f, z},
                               {kLineWidth, 1.0f, kLineDepth}, C::White()),
                    "Game/Track/checker_line");
}

} // namespace

void RegisterFinishTemplates() {
    // Just ahead of the ball at the start.
    engine::Templates::Register("Game/Track/StartLine", [](engine::Node& root) { CheckerLine(root, 1.3f); });
    // Under the finish-line marker, which stands 8 before the end point: the line at the end point.
    engine::Templates::Register("Game/Track/FinishLine", [](engine::Node& root) { CheckerLine(root, 8.0f); });
    // Round the target: a chequered line, two white posts outside the kerbs on sky-blue feet with gold caps
    // and the banner over the road, high enough to leave the fireworks and the ball's flight clear.
    engine::Templates::Register("Game/Track/FinishGate", [](engine::Node& root) {
        CheckerLine(root, 0.0f);
        // White posts (the light comes from ahead, so their faces towards the ball are in shade: a
        // blue one read navy), on sky-blue feet.
        const C sky{0.96f, 0.97f, 1.0f, 1.0f};
        const C lip{0.23f, 0.53f, 1.0f, 1.0f};
        const C sun{1.0f, 0.84f, 0.3f, 1.0f};
        for (float side : {-1.0f, 1.0f}) {
            parts::Box(root, "GatePost", {side * 3.45f, 2.0f, 0.0f}, {0.45f, 4.0f, 0.45f}, sky);
            parts::Box(root, "GateFoot", {side * 3.45f, 0.2f, 0.0f}, {0.7f, 0.4f, 0.7f}, lip);
            parts::Add(root, "GateCap", Mesh::Sphere, {side * 3.45f, 4.5f, 0.0f}, glm::vec3(0.6f), sun);
            parts::GroundShadow(root, {side * 3.45f, 0.0f}, {0.7f, 0.7f}, false, 0.35f);
        }
        // The banner is a sign: it shows its own colours whatever the light.
        engine::Node* banner = parts::Textured(
            parts::Box(root, "GateBanner", {0.0f, 3.55f, 0.0f}, {7.3f, 1.8f, 0.2f}, C::White()),
            "Game/Track/finish_banner");
        banner->GetComponent<engine::MeshRenderer>()->unlit = true;
    });
}
