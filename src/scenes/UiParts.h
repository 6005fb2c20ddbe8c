#pragma once
// Building blocks of the screens' layouts: a portrait canvas, rects, plain-colour panels, labels
// (fixed text or a word of the word table) and buttons. Layout only: no screen logic here, so a
// screen's look can change without touching its component.

#include <string>

#include <glm/glm.hpp>

#include "platform/Color.h"
#include "platform/ui/TextAnchor.h"

namespace engine {
class Button;
class Image;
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
// A plain-colour image on a new rect (or on the node given).
engine::Image* Panel(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                     const glm::vec2& pos, const glm::vec2& size, const engine::Color& color);
engine::Image* PanelOn(engine::Node& node, const engine::Color& color);
// A label filling its parent, not a press target.
engine::Text* Label(engine::Node& parent, const std::string& text, int fontSize, const engine::Color& color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label showing word wordId of the word table, refreshed on every language change.
engine::Text* WordLabel(engine::Node& parent, int wordId, int fontSize, const engine::Color& color,
                        engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A coloured button with a word on it.
engine::Button* WordButton(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                           const glm::vec2& pos, const glm::vec2& size, const engine::Color& color,
                           int wordId, int fontSize = 44);

// The palette of the screens until the art lands.
namespace palette {
inline constexpr engine::Color kSky{0.36f, 0.67f, 0.95f, 1.0f};
inline constexpr engine::Color kSkyDeep{0.20f, 0.45f, 0.85f, 1.0f};
inline constexpr engine::Color kPanel{0.98f, 0.97f, 0.93f, 1.0f};
inline constexpr engine::Color kInk{0.16f, 0.18f, 0.26f, 1.0f};
inline constexpr engine::Color kGreen{0.30f, 0.76f, 0.33f, 1.0f};
inline constexpr engine::Color kOrange{1.0f, 0.60f, 0.15f, 1.0f};
inline constexpr engine::Color kBlue{0.22f, 0.52f, 0.92f, 1.0f};
inline constexpr engine::Color kPurple{0.55f, 0.40f, 0.85f, 1.0f};
inline constexpr engine::Color kRed{0.90f, 0.30f, 0.30f, 1.0f};
inline constexpr engine::Color kGrey{0.72f, 0.74f, 0.78f, 1.0f};
inline constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
} // namespace palette

} // namespace uiparts
