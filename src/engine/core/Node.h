#pragma once
// A node of the scene tree: a name, an active flag, a layer and tag, a transform, ordered children
// (owned) and ordered components (owned). Roots belong to a scene.
//
// Transforms use the usual game-engine axes: +X right, +Y up, +Z forward. Rotations are
// quaternions; Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw), the order the
// game's numbers were authored in. World values are cached and recomputed only after a change to
// the node or one of its ancestors.
//
// Nodes are made with Node::Create (or Instantiate) and end with Destroy / DestroyImmediate; keep
// Handle<Node> across frames, never a raw pointer.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {

class Engine;
class Scene;

class Node final : public Object {
    struct Key {};

public:
    Node(Key, Engine& engine, std::string name);
    ~Node() override;

    // A new active node under parent, or a new root of the active scene when parent is null.
    // It starts on layer 0 ("Default") with tag "Untagged".
    static Node* Create(std::string name, Node* parent = nullptr);

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // Activation. A node is active in the hierarchy when it and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Tree.
    Node* parent() const { return parent_; }
    Node* root();
    Scene* scene();
    // Moves this node under parent (null: becomes a root of its scene). With worldPositionStays the
    // world pose is kept, else the local one. Refused (error line) for self or a descendant.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // The i-th child, or null when out of range.
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path "a/b/c" through children. Null when there is none.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;
    // True when this node's root is kept across scene loads.
    bool IsKeptAlive();
    bool IsDestroying() const { return destroying_; }

    // Local transform.
    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World transform (cached).
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    // The world scale, exact without skew (rotated, non-uniformly scaled parents make it approximate).
    glm::vec3 lossyScale() const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // Changes whenever the world transform may have changed (a change to this node, an ancestor or
    // the parent). Lets followers such as colliders skip nodes that stood still.
    std::uint64_t worldVersion() const { return worldVersion_; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Moves by a vector in local axes (selfSpace) or world axes.
    void Translate(const glm::vec3& delta, bool selfSpace = true);
    // Rotates by Euler degrees about local axes (selfSpace) or world axes.
    void Rotate(const glm::vec3& eulerDegrees, bool selfSpace = true);
    // Turns so that forward points at target, with up as close to worldUp as it can be.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Node& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Directions turn with the rotation only; vectors are also scaled.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Self first, then each ancestor. Inactive components count only with includeInactive.
    template <class T> T* GetComponentInParent(bool includeInactive = false);
    // Self first, then the children depth first in order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false);
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false);
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;

    // Calls OnTriggerEnter on this node's active and enabled components (the physics layer uses it).
    void SendTriggerEnter(Collider& other);

    // Euler helpers (degrees, Z then X then Y).
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

    // Destroyed, or to be at the end of this frame.
    bool leaving() const { return destroyQueued_ || destroying_; }

private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class Templates;

    Component* AttachComponent(std::unique_ptr<Component> component, unsigned phases);
    // Recomputes activeInHierarchy from the parent and notifies components and children.
    void RefreshActive();
    void MarkDirty();
    void UpdateWorld() const;
    std::unique_ptr<Node> DetachFromOwner();
    void AttachTo(Node* parent, std::unique_ptr<Node> self);
    bool ParentActive() const;
    template <class T> static bool Visible(const T& c, bool includeInactive) {
        return includeInactive || c.isActiveAndEnabled();
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Set while a template instance is built: the instance counts as inactive until it is complete.
    bool building_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;

    Node* parent_ = nullptr;
    Scene* scene_ = nullptr; // roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t worldVersion_ = 0;
};

template <class T, class... Args> T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    detail::ConstructionScope scope(*this);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned), detail::PhasesOf<T>());
    return raw;
}

template <class T> T* Node::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T> T* Node::GetComponentInParent(bool includeInactive) {
    for (Node* n = this; n != nullptr; n = n->parent_) {
        if (!includeInactive && !n->activeInHierarchy_) {
            continue;
        }
        for (const auto& c : n->components_) {
            if (auto* t = dynamic_cast<T*>(c.get());
                t != nullptr && c->IsAlive() && Visible(*c, includeInactive)) {
                return t;
            }
        }
    }
    return nullptr;
}

template <class T> T* Node::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) {
        return nullptr;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get());
            t != nullptr && c->IsAlive() && Visible(*c, includeInactive)) {
            return t;
        }
    }
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) {
        return out;
    }
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get());
            t != nullptr && c->IsAlive() && Visible(*c, includeInactive)) {
            out.push_back(t);
        }
    }
    for (const auto& child : children_) {
        auto more = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

// Component's forwarding helpers need the full Node.
template <class T> T* Component::GetComponent() const {
    return node().GetComponent<T>();
}

} // namespace engine
