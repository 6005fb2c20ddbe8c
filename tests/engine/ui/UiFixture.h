#pragma once
// A headless engine with one screen-overlay canvas, and a helper to hang elements under it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline void ExpectRect(const engine::Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps) << "x";
    EXPECT_NEAR(r.y, y, eps) << "y";
    EXPECT_NEAR(r.width, w, eps) << "width";
    EXPECT_NEAR(r.height, h, eps) << "height";
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        engine::Screen::SetSize(400, 800);
        canvasNode = engine::Node::Create("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
    }

    // An element under parent (the canvas by default) with the given layout.
    engine::RectTransform* Element(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
                                   engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::Create(name, parent != nullptr ? parent : canvasNode);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // A centred box of the given size at a position from the parent's centre.
    engine::RectTransform* Box(const std::string& name, glm::vec2 position, glm::vec2 size,
                               engine::Node* parent = nullptr) {
        return Element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size, parent);
    }

    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(dt);
        }
    }

    engine::Engine engine;
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace uitest
