#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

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
