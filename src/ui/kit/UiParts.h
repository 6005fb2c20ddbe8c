#pragma once
// Building blocks of the screens' layouts beside the shared UI kit (UiKit.h): a portrait
// canvas, the scene's event system, rects and a plain label. Layout only: no screen logic here, so
// a screen's look can change without touching its component.

#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Node;
class RectTransform;
class Scene;
class Text;
} // namespace engine

namespace uiparts {

// The canvas units of every screen: a 1080 × 1920 portrait phone, matched by width.
inline constexpr glm::vec2 kReference{1080.0f, 1920.0f};

// A root canvas (scaler, screen match) in scene, drawn in sortOrder.
engine::Node* CanvasRoot(engine::Scene& scene, const std::string& name, int sortOrder = 0);
// The scene's event system.
void EventSystemRoot(engine::Scene& scene);

// A rect under parent: anchored at anchor (both corners), pivot at pivot, at pos with size.
engine::RectTransform* Rect(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                            const glm::vec2& pos, const glm::vec2& size,
                            const glm::vec2& pivot = {0.5f, 0.5f});
// A rect that fills its parent.
engine::RectTransform* Fill(engine::Node& parent, const std::string& name);
// A label filling its parent, not a press target.
engine::Text* Label(engine::Node& parent, const std::string& text, int fontSize, const engine::Color& color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
} // namespace uiparts
