/*
 * Builds the nodes that the screens' layouts are put together from. CanvasRoot gives a screen its
 * root; Rect, Fill and Label then hang a child under the node the caller passes in. Label goes
 * through Fill and adds its text to the node that Fill made.
 */
#include "ui/kit/UiParts.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/MatchScreen.h"

namespace uiparts {

engine::Node* CanvasRoot(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::Node* root = scene.CreateRoot(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    // A portrait game: on a wider window the screens stand in a centred column of their own shape.
    canvas->maxAspect = kReference.x / kReference.y;
    // The 0 matches the canvas to the width, so a layout can count on the reference width and only
    // the visible height varies.
    root->AddComponent<engine::CanvasScaler>(kReference, 0.0f);
    root->AddComponent<FrameWork::MatchScreen>();
    return root;
}

void EventSystemRoot(engine::Scene& scene) {
    scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
}

engine::RectTransform* Rect(engine::Node& parent, const std::string& name, const glm::vec2& anchor,
                            const glm::vec2& pos, const glm::vec2& size, const glm::vec2& pivot) {
    auto* rt = engine::Node::Create(name, &parent)->AddComponent<engine::RectTransform>();
    // Both anchors get the same point, so the rect does not stretch with its parent and the size
    // delta is its full size.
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

engine::Text* Label(engine::Node& parent, const std::string& text, int fontSize, const engine::Color& color,
                    engine::TextAnchor alignment) {
    auto* label = Fill(parent, "Label")->node().AddComponent<engine::Text>(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // The label covers its whole parent, so as a press target it could take presses meant for a
    // button under it.
    label->raycastTarget = false;
    return label;
}

} // namespace uiparts
