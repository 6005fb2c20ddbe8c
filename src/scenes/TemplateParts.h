#pragma once
// Building blocks of the templates: drawn parts (a built-in mesh scaled to size) and the colliders
// that go with them. Colliders sit on their own nodes so a part's scale never scales a collider.

#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/render/Mesh.h"

namespace engine {
class Node;
}

namespace parts {

// A drawn part named name under parent: the mesh at center, scaled to size, turned by euler degrees.
engine::Node* Add(engine::Node& parent, const std::string& name, engine::Mesh mesh, const glm::vec3& center,
                  const glm::vec3& size, const engine::Color& color,
                  const glm::vec3& euler = glm::vec3(0.0f));
engine::Node* Box(engine::Node& parent, const std::string& name, const glm::vec3& center,
                  const glm::vec3& size, const engine::Color& color);
// Gives a drawn part a texture ("_MainTex"); its colour then tints the texture. Returns the part.
engine::Node* Textured(engine::Node* part, const std::string& texture);
// A box stroke from a to b in the xy plane (letters), width thick across and depth along z.
engine::Node* Stroke(engine::Node& parent, const std::string& name, const glm::vec2& a, const glm::vec2& b,
                     float thick, float depth, const engine::Color& color);

// A soft shadow on the road under a part standing there: a rectangle of size.x by size.y (across
// and along the road) round centre (x, z), or a disc when round. It lies just above the road, so
// the bent road carries it like everything else.
engine::Node* GroundShadow(engine::Node& parent, const glm::vec2& centre, const glm::vec2& size,
                           bool round = false, float darkness = 0.45f);

// A trigger box on the "CubeCell" layer with a CubeCell: a part of an obstacle that stops racers.
engine::Node* ObstacleCell(engine::Node& parent, const glm::vec3& center, const glm::vec3& size);
// A trigger box on the node itself (default layer): the contact part of a pad or a coin.
void TriggerBox(engine::Node& node, const glm::vec3& center, const glm::vec3& size);

} // namespace parts
