#pragma once
// A loaded scene: a name and its ordered root nodes (owned).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<Node*> GetRootNodes() const;
    // A new active root node of this scene.
    Node* CreateRoot(std::string name);
    int RootIndex(const Node& node) const;

private:
    friend class Node;
    friend class SceneManager;
    friend class Engine;

    void Adopt(std::unique_ptr<Node> root);
    std::unique_ptr<Node> Release(Node& root);
    void MoveRoot(Node& root, int index);

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
};

} // namespace engine
