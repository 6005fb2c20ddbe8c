#pragma once
// Scales a canvas with the screen: a screen of referenceResolution gives scale 1; other screens
// scale by their width (matchWidthOrHeight 0), their height (1) or a blend in between, taken on a
// logarithmic scale so that 0.5 keeps the geometric mean of the two ratios. A canvas with a
// maxAspect scales by its column, not the whole screen.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    CanvasScaler() = default;
    explicit CanvasScaler(glm::vec2 reference, float match = 0.0f)
        : referenceResolution(reference), matchWidthOrHeight(match) {}

    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    // The scale factor for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    // Sets the canvas's scale factor from the current screen.
    void Apply();

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
};

} // namespace engine
