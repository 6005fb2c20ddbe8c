#pragma once
// The meshes one frame draws, gathered the same way by every renderer: enabled and visible
// MeshRenderers of the engine, on active nodes, not wholly behind the camera and not farther
// ahead than the draw distance. Reuses its storage from frame to frame.

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Engine;
class Camera;
class MeshRenderer;

class DrawList {
public:
    struct Item {
        const MeshRenderer* renderer;
        glm::mat4 model;
    };

    // drawDistance <= 0 means no limit beyond the camera's far plane.
    void Gather(const Engine& engine, const Camera& camera, float drawDistance);
    const std::vector<Item>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    std::vector<Item> items_;
};

} // namespace engine
