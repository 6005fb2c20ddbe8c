/*
 * Holds a scene's root nodes in order and moves their ownership in and out. Adopt and Release are
 * the two halves of a transfer between scenes, and they keep each root's scene_ pointer in step
 * with the list that owns it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}
// Defined here because destroying the owned nodes needs the full Node type.
Scene::~Scene() = default;

// A snapshot, so callers can change the root list while walking the result.
std::vector<Node*> Scene::GetRootNodes() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

Node* Scene::CreateRoot(std::string name) {
    Node* node = Node::Create(std::move(name), nullptr);
    // Moves the node over when Create did not place it in this scene.
    if (node->scene_ != this) {
        Adopt(node->DetachFromOwner());
    }
    return node;
}

int Scene::RootIndex(const Node& node) const {
    for (size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == &node) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Scene::Adopt(std::unique_ptr<Node> root) {
    root->scene_ = this;
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

std::unique_ptr<Node> Scene::Release(Node& root) {
    const int i = RootIndex(root);
    if (i < 0) {
        return nullptr;
    }
    auto owned = std::move(roots_[static_cast<size_t>(i)]);
    roots_.erase(roots_.begin() + i);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::MoveRoot(Node& root, int index) {
    const int from = RootIndex(root);
    if (from < 0) {
        return;
    }
    auto owned = std::move(roots_[static_cast<size_t>(from)]);
    roots_.erase(roots_.begin() + from);
    // The index refers to the list without the moved root: in A, B, C, D, moving A to 2 gives B,
    // C, A, D, and an index of 9 is clamped to 3.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, std::move(owned));
}

} // namespace engine
