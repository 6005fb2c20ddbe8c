#pragma once
// Sizes its element to what the layout group on the same node needs, per axis: a scroll view's
// content grows with its list. Runs in the canvas's layout pass, just before the group places
// the children.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    ContentSizeFitter();
    ~ContentSizeFitter() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    // Resizes the element now (nothing without a layout group on the node).
    void Fit();

private:
    Handle<RectTransform> rect_;
};

} // namespace engine
