/*
 * Gathers the scene and UI lists for a frame and keeps them with their counts, so a caller can
 * inspect what would be drawn without a window.
 */
#include "engine/render/NullRenderer.h"

#include "engine/Log.h"
#include "engine/render/Quality.h"

namespace engine {

void NullRenderer::Render(const Engine& engine, const Camera& camera) {
    list_.Gather(engine, camera, Quality::Current().drawDistance);
    lastDrawCount_ = static_cast<int>(list_.items().size() + list_.blended().size());
    ui_.Gather(engine);
    ++frameCount_;
}

void NullRenderer::RenderWithoutCamera(const Engine& engine) {
    // Otherwise lastDrawList() would still hold the meshes of the previous camera frame.
    list_.Clear();
    lastDrawCount_ = 0;
    ui_.Gather(engine);
}

bool NullRenderer::Screenshot(const std::string& path) {
    Log::Warning("Screenshot " + path + " not taken: nothing is drawn without a window");
    return false;
}

} // namespace engine
