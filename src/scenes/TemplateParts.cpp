/*
 * Builds the pieces that object templates are assembled from: drawn meshes, flat shadows and
 * trigger colliders. Drawn parts all go through Add, which makes a child node, places it and gives
 * it a MeshRenderer; the other drawing helpers only work out its arguments or adjust that renderer
 * afterwards. The collider helpers draw nothing.
 */
#include "scenes/TemplateParts.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "track/CubeCell.h"

namespace parts {

engine::Node* Add(engine::Node& parent, const std::string& name, engine::Mesh mesh, const glm::vec3& center,
                  const glm::vec3& size, const engine::Color& color, const glm::vec3& euler) {
    engine::Node* part = engine::Node::Create(name, &parent);
    part->SetLocalPosition(center);
    part->SetLocalEulerAngles(euler);
    // The size lives in the node's scale, so a child hung under this part would be stretched with
    // it; add further parts to the unscaled parent.
    part->SetLocalScale(size);
    part->AddComponent<engine::MeshRenderer>(mesh, color);
    return part;
}

engine::Node* Box(engine::Node& parent, const std::string& name, const glm::vec3& center,
                  const glm::vec3& size, const engine::Color& color) {
    return Add(parent, name, engine::Mesh::Box, center, size, color);
}

engine::Node* Textured(engine::Node* part, const std::string& texture) {
    // The part must already carry a MeshRenderer, as anything returned by Add does.
    part->GetComponent<engine::MeshRenderer>()->material.SetTexture("_MainTex", texture);
    return part;
}

engine::Node* Stroke(engine::Node& parent, const std::string& name, const glm::vec2& a, const glm::vec2& b,
                     float thick, float depth, const engine::Color& color) {
    const glm::vec2 d = b - a;
    // One extra thickness carries each end half a thickness past its point, so strokes that share
    // a corner overlap there. From (0, 0) to (0, 2) with thick 0.5, the box is 2.5 long, turned 90
    // degrees and centred on (0, 1).
    const float length = glm::length(d) + thick;
    const float angle = glm::degrees(std::atan2(d.y, d.x));
    const glm::vec2 mid = (a + b) * 0.5f;
    return Add(parent, name, engine::Mesh::Box, {mid.x, mid.y, 0.0f}, {length, thick, depth}, color,
               {0.0f, 0.0f, angle});
}

engine::Node* GroundShadow(engine::Node& parent, const glm::vec2& centre, const glm::vec2& size, bool round,
                           float darkness) {
    // A little wider than the part: the soft edge fades out round it.
    engine::Node* shadow = Add(parent, "Shadow", engine::Mesh::Quad, {centre.x, 0.015f, centre.y},
                               {size.x * 1.3f + 0.15f, size.y * 1.3f + 0.15f, 1.0f},
                               engine::Color{0.0f, 0.0f, 0.0f, darkness}, {90.0f, 0.0f, 0.0f});
    // Exactly one of the two flags is set, chosen by round.
    auto* r = shadow->GetComponent<engine::MeshRenderer>();
    (round ? r->blobShadow : r->boxShadow) = true;
    return shadow;
}

engine::Node* ObstacleCell(engine::Node& parent, const glm::vec3& center, const glm::vec3& size) {
    engine::Node* cell = engine::Node::Create("CubeCell", &parent);
    cell->SetLayer(engine::Layers::NameToLayer("CubeCell"));
    // The offset goes into the collider while the node stays at its parent's origin; moving the
    // node as well would count it twice.
    auto* box = cell->AddComponent<engine::BoxCollider>(center, size);
    box->SetIsTrigger(true);
    cell->AddComponent<CubeCell>();
    return cell;
}

void TriggerBox(engine::Node& node, const glm::vec3& center, const glm::vec3& size) {
    node.AddComponent<engine::BoxCollider>(center, size)->SetIsTrigger(true);
}

} // namespace parts
