/*
 * Update collects frame time and Show puts up the current texture, one step at most per frame.
 */
#include "ui/spare/SkiManAnim.h"

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

void SkiManAnim::Start() {
    index_ = 0;
    Show();
}

void SkiManAnim::Update() {
    if (textures.empty()) {
        return;
    }
    elapsed_ += engine::Time::DeltaTime();
    if (elapsed_ >= timeSpan) {
        // Subtracting keeps the remainder, so 0.13 s leaves 0.03 s towards the next picture and
        // the pace does not drift.
        elapsed_ -= timeSpan;
        index_ = (index_ + 1) % textures.size();
        Show();
    }
}

void SkiManAnim::Show() {
    engine::MeshRenderer* renderer = mRenderer.Get();
    if (renderer != nullptr && index_ < textures.size()) {
        renderer->material.SetTexture("_MainTex", textures[index_]);
    }
}
