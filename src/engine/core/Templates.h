#pragma once
// Templates: C++ factories that build a ready-made piece of the game (a road skin, an obstacle, a
// pop-up) under a resource path such as "Game/RoadSkin/1".
//
// Instantiate makes a new node named after the last segment of the path, under parent (or as a root
// of the active scene) and lets the factory fill it. The instance counts as inactive while it is
// built, so Awake and OnEnable of everything in it run once, after the whole instance exists (parent
// before children), and Start at the next frame's start pass.
// A missing template is an error line and an empty placeholder node (never null, never a crash).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Node;

using TemplateFactory = std::function<void(Node& root)>;

// A template held by code (a field of a component) rather than registered by path.
struct Template {
    std::string name;
    TemplateFactory build;
};

class Templates {
public:
    // Shared by every engine of the process; registering a path again replaces it.
    static void Register(const std::string& path, TemplateFactory factory);
    static bool Has(std::string_view path);
    static void Unregister(std::string_view path);
    static void Clear();
    // The registered template, or null.
    static const Template* Find(std::string_view path);
    // "Game/RoadSkin/1" -> "1".
    static std::string LastSegment(std::string_view path);

    // Builds an instance: the root stays inactive until the factory returns. Used by Instantiate.
    static Node* Build(const std::string& name, const TemplateFactory& factory, Node* parent,
                       const std::string& path, const glm::vec3* position = nullptr,
                       const glm::quat* rotation = nullptr);
};

Node* Instantiate(const std::string& path, Node* parent = nullptr);
// With a world position and rotation for the new node.
Node* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);
Node* Instantiate(const Template& source, Node* parent = nullptr);

} // namespace engine
