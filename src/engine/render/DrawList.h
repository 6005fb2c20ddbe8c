#pragma once
// The meshes one frame draws, gathered the same way by every renderer: enabled and visible
// MeshRenderers of the engine, on active nodes, not wholly behind the camera and not farther
// ahead than the draw distance. The transparent ones come apart, farthest first (by their
// distance ahead of the camera; equal distances keep their registration order), for the blended
// pass after the opaque meshes. Reuses its storage from frame to frame.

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
        float ahead = 0.0f; // of the camera, along its forward axis
    };

    // drawDistance <= 0 means no limit beyond the camera's far plane.
    void Gather(const Engine& engine, const Camera& camera, float drawDistance);
    // The opaque meshes and the ground decals, in registration order.
    const std::vector<Item>& items() const { return items_; }
    // The transparent meshes, farthest first.
    const std::vector<Item>& blended() const { return blended_; }
    void Clear() {
        items_.clear();
        blended_.clear();
    }

private:
    std::vector<Item> items_;
    std::vector<Item> blended_;
};

} // namespace engine
