#include "engine/core/Node.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-6f;

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    return a >= 360.0f ? 0.0f : a;
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) {
        r[i] = std::abs(b[i]) > kEpsilon ? a[i] / b[i] : 0.0f;
    }
    return r;
}
} // namespace

Node::Node(Key, Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Node::~Node() = default;

Node* Node::Create(std::string name, Node* parent) {
    Engine* engine = parent != nullptr ? &parent->engine() : Engine::Current();
    assert(engine != nullptr && "nodes need a running engine");
    auto owned = std::make_unique<Node>(Key{}, *engine, std::move(name));
    Node* node = owned.get();
    if (parent != nullptr) {
        node->parent_ = parent;
        node->destroying_ = parent->destroying_;
        parent->children_.push_back(std::move(owned));
    } else {
        engine->scenes().active().Adopt(std::move(owned));
    }
    node->RefreshActive();
    return node;
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " is out of range 0..31 for '" + name_ + "'");
        return;
    }
    layer_ = layer;
}

// ---- activation ----

bool Node::ParentActive() const {
    return parent_ == nullptr || parent_->activeInHierarchy_;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActive();
}

void Node::RefreshActive() {
    const bool target = activeSelf_ && !building_ && !destroying_ && ParentActive();
    if (target == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = target;
    // Hooks may change the tree: walk handles taken now and re-check each one when reached.
    std::vector<Handle<Component>> components;
    components.reserve(components_.size());
    for (auto& c : components_) {
        components.emplace_back(c.get());
    }
    for (auto& h : components) {
        if (Component* c = h.Get(); c != nullptr && &c->node() == this) {
            c->Refresh();
            c->StopRoutinesForDeactivation();
        }
    }
    std::vector<Handle<Node>> children;
    children.reserve(children_.size());
    for (auto& child : children_) {
        children.emplace_back(child.get());
    }
    for (auto& h : children) {
        if (Node* child = h.Get(); child != nullptr && child->parent_ == this) {
            child->RefreshActive();
        }
    }
}

// ---- tree ----

Node* Node::root() {
    Node* n = this;
    while (n->parent_ != nullptr) {
        n = n->parent_;
    }
    return n;
}

Scene* Node::scene() {
    return root()->scene_;
}

bool Node::IsKeptAlive() {
    return scene() == &engine_->scenes().keepAlive();
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == &ancestor) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Node> Node::DetachFromOwner() {
    std::unique_ptr<Node> owned;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (scene_ != nullptr) {
        owned = scene_->Release(*this);
    }
    parent_ = nullptr;
    scene_ = nullptr;
    return owned;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent != nullptr || scene_ != nullptr)) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("Cannot put '" + name_ + "' under '" + parent->name_ +
                   "': it is the node itself or below it");
        return;
    }
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    Scene* home = scene();
    auto owned = DetachFromOwner();
    if (!owned) {
        return;
    }
    if (parent != nullptr) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        (home != nullptr ? *home : engine_->scenes().active()).Adopt(std::move(owned));
    }
    if (worldPositionStays) {
        if (parent_ != nullptr) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
            localScale_ = SafeDivide(worldScale, parent_->lossyScale());
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    dirty_ = false; // force the walk: the new ancestors may be clean
    MarkDirty();
    RefreshActive();
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

int Node::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        for (size_t i = 0; i < parent_->children_.size(); ++i) {
            if (parent_->children_[i].get() == this) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    return scene_ != nullptr ? scene_->RootIndex(*this) : -1;
}

void Node::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        if (scene_ != nullptr) {
            scene_->MoveRoot(*this, index);
        }
        return;
    }
    auto& siblings = parent_->children_;
    const int from = GetSiblingIndex();
    auto owned = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        const Node* next = nullptr;
        for (const auto& child : n->children_) {
            if (child->name_ == part && child->IsAlive()) {
                next = child.get();
                break;
            }
        }
        n = next;
    }
    return n == this ? nullptr : const_cast<Node*>(n);
}

Component* Node::GetComponentAt(int index) const {
    if (index < 0 || index >= ComponentCount()) {
        return nullptr;
    }
    return components_[static_cast<size_t>(index)].get();
}

Component* Node::AttachComponent(std::unique_ptr<Component> component, unsigned phases) {
    Component* raw = component.get();
    raw->phases_ = phases;
    components_.push_back(std::move(component));
    raw->Refresh();
    return raw;
}

void Node::SendTriggerEnter(Collider& other) {
    std::vector<Handle<Component>> targets;
    for (auto& c : components_) {
        targets.emplace_back(c.get());
    }
    for (auto& h : targets) {
        Component* c = h.Get();
        if (c == nullptr || !c->live_) {
            continue;
        }
        try {
            c->OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Error("OnTriggerEnter of '" + name_ + "' failed: " + e.what());
        } catch (...) {
            Log::Error("OnTriggerEnter of '" + name_ + "' failed");
        }
    }
}

// ---- transform ----

void Node::MarkDirty() {
    if (dirty_) {
        return; // a dirty node's subtree is dirty already
    }
    dirty_ = true;
    ++worldVersion_; // once per clean-to-dirty change: whoever read the pose saw it clean
    for (auto& child : children_) {
        child->MarkDirty();
    }
}

void Node::UpdateWorld() const {
    if (!dirty_) {
        return;
    }
    const glm::mat4 local = glm::scale(
        glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_), localScale_);
    if (parent_ != nullptr) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Node::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Node::position() const {
    UpdateWorld();
    return glm::vec3(world_[3]);
}

void Node::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Node::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * q : q);
}

void Node::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (parent_ != nullptr) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}

void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Node::lossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

const glm::mat4& Node::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

void Node::Translate(const glm::vec3& delta, bool selfSpace) {
    SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Node::Rotate(const glm::vec3& eulerDegrees, bool selfSpace) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (selfSpace) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 f = target - position();
    if (glm::dot(f, f) < kEpsilon * kEpsilon) {
        return;
    }
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(worldUp, f);
    if (glm::dot(r, r) < kEpsilon) {
        // Looking straight along worldUp: any right axis will do; keep the current one if it can.
        r = glm::cross(right(), f);
        r = glm::dot(r, r) < kEpsilon ? glm::vec3(1, 0, 0) : glm::cross(f, r);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Node::LookAt(const Node& target, const glm::vec3& worldUp) {
    LookAt(target.position(), worldUp);
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

glm::vec3 Node::TransformVector(const glm::vec3& v) const {
    return glm::mat3(localToWorldMatrix()) * v;
}

glm::quat Node::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz); // Z first, then X, then Y
}

glm::vec3 Node::QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitch of ±90: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

} // namespace engine
