/*
 * Runs the frame hook: it draws through the main camera, else the engine's first listed one, else
 * without any; with no current engine the frame is skipped.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"

namespace engine {

void Renderer::Render() {
    const Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr && !engine->cameras().empty()) {
        camera = engine->cameras().front();
    }
    if (camera != nullptr) {
        Render(*engine, *camera);
    } else {
        RenderWithoutCamera(*engine);
    }
}

} // namespace engine
