/*
 * Creates the common pieces of UI screens in code, from canvas roots to labelled buttons. The
 * helpers build on each other: Rect and Fill make the nodes, Panel adds an image to a Rect, Label
 * adds text to a Fill, and WordButton combines a panel with a word label. Each returns the
 * component it added last or the node's transform, so callers can go on adjusting it.
 */
#include "scenes/UiParts.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/common/MatchScreen.h"
#include "ui/common/UIWordItem.h"

namespace uiparts {

// A root with its own canvas and sort order. The scaler works from kReference with a match of 0,
// which follows the width.
engine::Node* CanvasRoot(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::Node* root = scene.CreateRoot(name);
    root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    root->AddComponent<engine::CanvasScaler>(kReference, 0.0f);
    root->AddComponent<FrameWork::MatchScreen>();
    return root;
}

void EventSystemRoot(engine::Scene& scene) {
    scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
}

// Both anchors take the same point, so size is the element's actual size and pos is the offset of
// its pivot from that point.
engine::RectTransform* Rect(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                            const glm::vec2& pos, const glm::vec2& size, const glm::vec2& pivot) {
    auto* rt = engine::Node::Create(name, &parent)->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

engine::RectTransform* Fill(engine::Node& parent, const std::string& name) {
    auto* rt = engine::Node::Create(name, &parent)->AddComponent<engine::RectTransform>();
    rt->StretchToParent();
    return rt;
}

// Adds the image to a node that already exists, which suits a Fill; Panel makes its node first.
engine::Image* PanelOn(engine::Node& node, const engine::Color& color) {
    auto* image = node.AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Image* Panel(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                     const glm::vec2& pos, const glm::vec2& size, const engine::Color& color) {
    return PanelOn(Rect(parent, name, anchor, pos, size)->node(), color);
}

// The text sits on a child stretched over parent, so it follows the parent's size and alignment
// works within the whole of it.
engine::Text* Label(engine::Node& parent, const std::string& text, int fontSize, const engine::Color& color,
                    engine::TextAnchor alignment) {
    auto* label = Fill(parent, "Label")->node().AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Keeps the text from catching pointer hits, so a press on a button's caption reaches the
    // image behind it.
    label->raycastTarget = false;
    return label;
}

engine::Text* WordLabel(engine::Node& parent, int wordId, int fontSize, const engine::Color& color,
                        engine::TextAnchor alignment) {
    engine::Text* label = Label(parent, "", fontSize, color, alignment);
    // The Text starts empty, and the id is assigned only after AddComponent returns, so code that
    // runs during the add does not see it yet.
    label->node().AddComponent<UIWordItem>()->wordId = wordId;
    return label;
}

engine::Button* WordButton(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                           const glm::vec2& pos, const glm::vec2& size, const engine::Color& color,
                           int wordId, int fontSize) {
    engine::Image* image = Panel(parent, name, anchor, pos, size, color);
    WordLabel(image->node(), wordId, fontSize, engine::Color::White());
    // The Button shares the node with the image, while the caption is a child. No click handler is
    // attached here; the caller does that on the returned button.
    return image->node().AddComponent<engine::Button>();
}

} // namespace uiparts
