#pragma once
// A screen-overlay canvas: the root of a tree of UI elements drawn over the 3D scene.
//
// The canvas's node needs a RectTransform; a root canvas covers the whole screen (its size is the
// screen size divided by scaleFactor) and places itself, so everything under it is in screen
// pixels once scaled. Root canvases are drawn and hit-tested in sortOrder (higher on top; equal
// orders by when they were enabled). A canvas under another canvas is drawn with its parent.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;
class Engine;

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortOrder = 0;
    // The widest shape, width over height, a root canvas takes (0: the whole screen). On a screen
    // wider than that the canvas is a column of this shape centred on it, and what lies beside
    // the column is the 3D scene or what the canvas's own elements spill there (a dim that reaches
    // past the column's sides).
    float maxAspect = 0.0f;
    // The size, in screen pixels, a root canvas takes on a screen of this size, and where its
    // lower-left corner sits.
    glm::vec2 ColumnSize(float screenWidth, float screenHeight) const;
    glm::vec2 ColumnOrigin(float screenWidth, float screenHeight) const;

    // Screen pixels per canvas unit (the CanvasScaler sets it).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale);

    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Runs the layout groups under the canvas (parents first) and places the canvas on the screen.
    // The event system and renderers call it before they read rects.
    void UpdateLayout();

    // The enabled root canvases of an engine, bottom first (sortOrder, then enable order).
    static std::vector<Canvas*> RootCanvases(const Engine& engine);
    // UpdateLayout on every root canvas of the engine.
    static void UpdateAllLayouts(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<RectTransform> rect_;
    float scaleFactor_ = 1.0f;
    long long enableOrder_ = 0;
};

} // namespace engine
