/*
 * Works out a scale from the screen's size against the reference and hands it to the canvas on the
 * same node, again on each update, so it follows a resized screen.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f) {
        // The logarithms below need positive ratios.
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 800 by 600, a 1600 by 600 column and match 0.5, the logs are 1 and 0, giving
    // 2^0.5, about 1.41.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Apply() {
    if (Canvas* canvas = GetComponent<Canvas>()) {
        const Screen& s = node().engine().screen();
        const glm::vec2 column =
            canvas->ColumnSize(static_cast<float>(s.width), static_cast<float>(s.height));
        canvas->SetScaleFactor(ScaleFor(column.x, column.y));
    }
}

} // namespace engine
