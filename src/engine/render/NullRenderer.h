#pragma once
// A renderer that draws nothing and counts what it would draw: for tests and headless runs.

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    using Renderer::Render;
    void Render(const Engine& engine, const Camera& camera) override;
    void RenderWithoutCamera(const Engine& engine) override;
    // There is no picture: logs a warning and returns false.
    bool Screenshot(const std::string& path) override;

    // Draws issued by the last frame, and frames rendered through a camera so far.
    int lastDrawCount() const { return lastDrawCount_; }
    int frameCount() const { return frameCount_; }
    const DrawList& lastDrawList() const { return list_; }
    // UI items (image parts and glyphs) the last frame's UI pass would draw.
    int lastUiDrawCount() const { return static_cast<int>(ui_.items().size()); }
    const UiDrawList& lastUiDrawList() const { return ui_; }

private:
    DrawList list_;
    UiDrawList ui_;
    int lastDrawCount_ = 0;
    int frameCount_ = 0;
};

} // namespace engine
