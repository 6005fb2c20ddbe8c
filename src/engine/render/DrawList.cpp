/*
 * Turns the registry of enabled mesh renderers into two per-frame lists, opaque and blended.
 * Gather drops what is hidden, foreign to the engine or outside the depth range, then orders the
 * blended list alone.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void DrawList::Gather(const Engine& engine, const Camera& camera, float drawDistance) {
    items_.clear();
    blended_.clear();
    const Node& eye = camera.node();
    const glm::vec3 origin = eye.position();
    const glm::vec3 forward = eye.forward();
    // The draw distance can only shorten the camera's far plane, never extend it.
    const float limit =
        drawDistance > 0.0f ? std::min(drawDistance, camera.farClipPlane) : camera.farClipPlane;
    for (const MeshRenderer* r : MeshRenderer::Enabled()) {
        const Node& n = r->node();
        if (!r->visible || &n.engine() != &engine || !n.activeInHierarchy()) {
            continue;
        }
        const glm::mat4& model = n.localToWorldMatrix();
        const glm::vec3 centre(model[3]);
        // A unit mesh fits in a sphere of radius sqrt(3)/2 before scaling; the longest scaled
        // axis bounds it after.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        const float radius = 0.8661f * scale;
        const float ahead = glm::dot(centre - origin, forward);
        // Only depth is tested, not the sides of the view. With limit 100 and scale 2 the radius
        // is 1.73, so a centre 101 ahead stays.
        if (ahead + radius < 0.0f || ahead - radius > limit) {
            continue;
        }
        (r->transparent ? blended_ : items_).push_back({r, model, ahead});
    }
    // A positive sortBias draws a mesh earlier: 10 ahead with bias 5 precedes 12 with none.
    std::stable_sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        return a.ahead + a.renderer->sortBias > b.ahead + b.renderer->sortBias;
    });
}

} // namespace engine
