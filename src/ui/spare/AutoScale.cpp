/*
 * Moves the scale one step each frame and turns round at either bound.
 */
#include "ui/spare/AutoScale.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"

void AutoScale::Start() {
    // Starting at full size there is only one way to go.
    if (oriScale >= 1.0f) {
        changeDir = -1.0f;
    }
    curScale = oriScale;
    node().SetLocalScale(glm::vec3(curScale));
}

void AutoScale::Update() {
    curScale += changeDir * changeSpeed;
    // Clamped as well as reversed, so an overshoot is not kept: 0.795 goes back to 0.8.
    if (curScale > maxScale) {
        curScale = maxScale;
        changeDir = -1.0f;
    } else if (curScale < minScale) {
        curScale = minScale;
        changeDir = 1.0f;
    }
    Apply();
}

void AutoScale::Apply() {
    node().SetLocalScale(glm::vec3(curScale));
    if (auto* image = node().GetComponent<engine::Image>()) {
        // Any tint on the image is replaced by white.
        image->color = engine::Color::White().WithAlpha(curScale);
    }
}
