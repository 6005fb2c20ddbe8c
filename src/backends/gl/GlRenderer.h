#pragma once
// The OpenGL renderer (GL 3.3 core; the same shaders build for GLES 3.0).
//
// Each frame's scene is drawn into an offscreen target at the quality level's render scale of
// the window (multisampled when the level asks) and resolved; it is then put straight onto the
// window's back buffer (through the edge pass where the level smooths edges, stretched when the
// render scale is below 1) and the UI drawn over it there at the window's full resolution, then
// swapped. Screenshot reads the back buffer before the swap; once a frame has been swapped it
// draws the same state once more, unshown, and reads that.
// Meshes are made once; textures are loaded from PNG once per path (a missing one logs one error
// line and draws as a magenta checker). After the 3D scene the UI pass draws the canvases over
// the scene's picture (see UiDrawList): orthographic in screen pixels, premultiplied alpha,
// clipped to masks with the scissor test, pictures from the picture atlas and text from glyph
// atlases of the global FontSource, batched by texture. No GL or SDL header is included here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class DisplaySurface;

class GlRenderer : public Renderer {
public:
    // Needs the surface's context to be current; check IsReady(). Installs the platform's default
    // font chain (CreateDefaultFontSource) as the global FontSource when none is installed yet.
    explicit GlRenderer(DisplaySurface& window);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool IsReady() const;

    // The surface lost its context (a browser taking the GPU away): every GL object went with it,
    // and nothing is drawn until ContextRestored.
    void ContextLost();
    // The context is back, empty: every GL object (shaders, meshes' buffers, textures, atlases,
    // targets) is made again from what the renderer keeps on the CPU or loads again. The old names
    // are dropped, not deleted: the surface has made them invalid already. False when it cannot build.
    bool ContextRestored();

    using Renderer::Render;
    void Render(const Engine& engine, const Camera& camera) override;
    // Black under the UI.
    void RenderWithoutCamera(const Engine& engine) override;
    bool Screenshot(const std::string& path) override;

    // The last frame as the window shows it (window-sized), RGBA rows from the top; false before
    // the first frame.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // The size the last frame's scene was drawn at (the render scale of the window).
    int sceneWidth() const;
    int sceneHeight() const;

    // Draws issued by the last frame.
    int lastDrawCount() const override;
    // UI draws issued by the last frame: runs of items (image parts, glyphs) next to each other
    // that share a texture (an atlas page) and a clip go in one.
    int lastUiDrawCount() const override;
    long lastTriangleCount() const override;
    void EnableFrameStats(bool timing, bool overdraw) override;
    void ResetFrameStats() override;
    std::string FrameTimingJson() const override;
    std::string OverdrawJson() const override;
    // Present each frame on the window (default); tests that only read pixels may turn it off.
    bool present = true;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
