#pragma once
// The renderer behind one narrow contract, with a null implementation for tests and headless runs
// and an OpenGL one (platform/sdl/GlRenderer.h) for the window.
//
// As the engine's render stage it draws the current engine through Camera::main() (or, without a camera
// tagged "MainCamera", the first enabled camera) at the end of every frame. Both implementations draw the
// same list (DrawList): the enabled, visible MeshRenderers of the engine on active nodes that lie
// within the quality level's draw distance in front of the camera.

#include <string>

#include "engine/core/FrameStages.h"

namespace engine {

class Engine;
class Camera;

class Renderer : public RenderStage {
public:
    virtual void Render(const Engine& engine, const Camera& camera) = 0;
    // A frame without an enabled camera: only the UI is drawn (a screen of canvases alone).
    virtual void RenderWithoutCamera(const Engine& engine) = 0;
    // Writes the last drawn frame as a PNG. False (with a log line) when there is no picture or
    // the file cannot be written.
    virtual bool Screenshot(const std::string& path) = 0;
    // Draws issued by the last frame, and of them the UI's (0 where nothing is drawn).
    virtual int lastDrawCount() const { return 0; }
    virtual int lastUiDrawCount() const { return 0; }
    // Triangles of the scene's meshes in the last frame, every instance counted.
    virtual long lastTriangleCount() const { return 0; }

    // The render stage: draws the current engine, through RenderWithoutCamera when it has no enabled
    // camera.
    void Render() override;
};

} // namespace engine
