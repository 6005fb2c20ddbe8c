#pragma once
// SkiManAnim — a flip-book: the renderer's main texture steps through textures, one every timeSpan
// seconds, wrapping round, from its start for as long as it lives.

#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}

class SkiManAnim : public engine::Component {
public:
    std::vector<std::string> textures;
    engine::Handle<engine::MeshRenderer> mRenderer;
    float timeSpan = 0.1f;

    void Start() override;
    void Update() override;

private:
    void Show();

    size_t index_ = 0;
    float elapsed_ = 0.0f;
};
