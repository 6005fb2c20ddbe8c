/*
 * Keeps one process-wide map from path to factory and turns its entries into nodes. The path
 * overloads of Instantiate look the template up through InstantiatePath, which switches to a
 * Placeholder factory when nothing is found; the Template overload skips the map. Both routes end
 * in Build, which creates the root, runs the factory and only then lets the instance become
 * active.
 */
#include "engine/core/Templates.h"

#include <exception>
#include <map>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Placeholder.h"

namespace engine {

namespace {
// std::less<> lets find take a string_view without building a std::string. The static is made on
// first call, so registering during static initialisation works too.
std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> registry;
    return registry;
}

} // namespace

Node* Templates::Build(const std::string& name, const TemplateFactory& factory, Node* parent,
                       const std::string& path, const glm::vec3* position, const glm::quat* rotation) {
    Node* root = Node::Create(name, parent);
    // Hold lifecycle calls until the instance is complete.
    root->building_ = true;
    root->RefreshActive();
    if (factory) {
        // A throwing factory is logged and goes no further: whatever it had added by then is still
        // placed and activated below.
        try {
            factory(*root);
        } catch (const std::exception& e) {
            Log::Error("Template '" + path + "' failed while building: " + e.what());
        } catch (...) {
            Log::Error("Template '" + path + "' failed while building");
        }
    }
    // The factory may have destroyed the root; it is then neither placed nor activated, though the
    // pointer is still returned.
    if (root->IsAlive()) {
        // Placing after the factory overrides a position it gave the root; placing before
        // activation means Awake already sees the final one.
        if (position != nullptr && rotation != nullptr) {
            root->SetPositionAndRotation(*position, *rotation);
        }
        root->building_ = false;
        root->RefreshActive();
    }
    return root;
}

void Templates::Register(const std::string& path, TemplateFactory factory) {
    Registry()[path] = Template{LastSegment(path), std::move(factory)};
}

bool Templates::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

void Templates::Unregister(std::string_view path) {
    auto it = Registry().find(path);
    if (it != Registry().end()) {
        Registry().erase(it);
    }
}

void Templates::Clear() {
    Registry().clear();
}

const Template* Templates::Find(std::string_view path) {
    auto it = Registry().find(path);
    return it != Registry().end() ? &it->second : nullptr;
}

std::string Templates::LastSegment(std::string_view path) {
    // Without a slash the whole path is the name; "Game/" gives an empty one.
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {
Node* InstantiatePath(const std::string& path, Node* parent, const glm::vec3* position,
                      const glm::quat* rotation) {
    const Template* t = Templates::Find(path);
    if (t == nullptr) {
        Log::Error("Template not found: " + path);
        return Templates::Build(
            Templates::LastSegment(path), [&path](Node& root) { root.AddComponent<Placeholder>(path); },
            parent, path, position, rotation);
    }
    // Registering this path again from inside the factory would overwrite t->build while it runs,
    // hence the copy. t->name needs none, since Build reads it only before the factory runs.
    const TemplateFactory factory = t->build; // a factory may register templates itself
    return Templates::Build(t->name, factory, parent, path, position, rotation);
}
} // namespace

Node* Instantiate(const std::string& path, Node* parent) {
    return InstantiatePath(path, parent, nullptr, nullptr);
}

Node* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent) {
    return InstantiatePath(path, parent, &position, &rotation);
}

Node* Instantiate(const Template& source, Node* parent) {
    return Templates::Build(source.name, source.build, parent, source.name);
}

} // namespace engine
