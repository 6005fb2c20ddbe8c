/*
 * Turns the engine's render stage into at most one frame: it finds the current engine and a
 * camera, asks the rest check whether a draw is due, and passes on to the overload that a concrete
 * renderer supplies.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameRest.h"

namespace engine {

Renderer::Renderer() : rest_(std::make_unique<FrameRest>()) {}

// Defined here, where FrameRest is a complete type, because unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

void Renderer::ForgetRest() {
    rest_->Forget();
}

void Renderer::Render() {
    const Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return;
    }
    const Camera* camera = Camera::main();
    if (camera == nullptr && !engine->cameras().empty()) {
        camera = engine->cameras().front();
    }
    lastDrawn_ = !restWhenStill || rest_->Due(*engine, camera);
    if (!lastDrawn_) {
        ++framesRested_;
        return;
    }
    ++framesDrawn_;
    if (camera != nullptr) {
        Render(*engine, *camera);
    } else {
        RenderWithoutCamera(*engine);
    }
}

} // namespace engine
