#pragma once
// The renderer behind one narrow contract, with a null implementation for tests and headless runs
// and an OpenGL one (platform/sdl/GlRenderer.h) for the window.
//
// As the engine's render stage it draws the current engine through Camera::main() (or, without a camera
// tagged "MainCamera", the first enabled camera) at the end of every frame. Both implementations draw the
// same list (DrawList): the enabled, visible MeshRenderers of the engine on active nodes that lie
// within the quality level's draw distance in front of the camera.

#include <memory>
#include <string>

#include "engine/core/FrameStages.h"

namespace engine {

class Engine;
class Camera;
class FrameRest;

class Renderer : public RenderStage {
public:
    Renderer();
    ~Renderer() override;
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

    // What a frame costs pass by pass (--fps-report: timing; --overdraw-report: fragments and
    // samples per pass and per batch), for renderers that can tell; JSON objects, "null" where not.
    virtual void EnableFrameStats(bool timing, bool overdraw) {
        (void)timing;
        (void)overdraw;
    }
    // Forget the frames counted so far (the warm-up).
    virtual void ResetFrameStats() {}
    virtual std::string FrameTimingJson() const { return "null"; }
    virtual std::string OverdrawJson() const { return "null"; }

    // The render stage: draws the current engine, through RenderWithoutCamera when it has no enabled
    // camera; with restWhenStill, only when the frame's picture changes (FrameRest).
    void Render() override;

    // A window's renderer rests while nothing moves: a frame whose picture would be the last
    // one's is not drawn (nor swapped), so the window keeps showing it. Off by default: tests
    // and headless runs draw every frame.
    bool restWhenStill = false;
    // Render stages that drew a frame, and that rested.
    long framesDrawn() const { return framesDrawn_; }
    long framesRested() const { return framesRested_; }
    // Whether the last render stage drew.
    bool lastFrameDrawn() const { return lastDrawn_; }

protected:
    // The next render stage draws, whatever it shows.
    void ForgetRest();

private:
    std::unique_ptr<FrameRest> rest_;
    long framesDrawn_ = 0;
    long framesRested_ = 0;
    bool lastDrawn_ = false;
};

} // namespace engine
