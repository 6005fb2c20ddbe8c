/*
 * Holds the chosen index and builds the open list on demand as plain UI nodes under the root
 * canvas. Show creates a blocker and a list with one button per option; clicking a row goes
 * through SetValue and then Hide, and clicking the blocker only hides. The handle to the list
 * doubles as the open flag, so it must be set once the list is built and reset when it closes.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void Dropdown::SetValue(int v, bool notify) {
    // With no options, last is 0 and the value becomes 0.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    v = std::clamp(v, 0, last);
    const bool changed = v != value_;
    // Stored and shown before the event, so listeners read the new value. The caption is refreshed
    // even when the value is unchanged.
    value_ = v;
    RefreshShownValue();
    if (changed && notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        // The options may have been shortened since the value was set; the caption is then empty
        // until a valid value is chosen.
        caption->SetText(value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)]
                                                                   : "");
    }
}

void Dropdown::OnPointerClick(PointerEventData& /*e*/) {
    if (IsInteractable()) {
        IsExpanded() ? Hide() : Show();
    }
}

void Dropdown::Show() {
    auto* self = GetComponent<RectTransform>();
    Canvas* rootCanvas = self != nullptr ? self->rootCanvas() : nullptr;
    if (IsExpanded() || rootCanvas == nullptr || options.empty()) {
        return;
    }
    Canvas& canvas = *rootCanvas;
    Node& root = canvas.node();
    const float scale = canvas.scaleFactor();
    const Screen& screen = node().engine().screen();
    const glm::vec2 centre =
        glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) * 0.5f;

    // The blocker covers the canvas behind the list: a click anywhere else closes it.
    Node* blocker = Node::Create("Blocker", &root);
    blocker->AddComponent<RectTransform>()->StretchToParent();
    blocker->AddComponent<Image>()->color = Color::Clear();
    // Created before the list so that it lies beneath it and does not take the clicks meant for
    // the rows.
    blocker->AddComponent<Button>()->onClick += [this] { Hide(); };
    blocker_ = blocker;

    // The list hangs under the drop-down, as wide as it.
    const Rect at = self->ScreenRect();
    Node* list = Node::Create("Dropdown List", &root);
    auto* listRt = list->AddComponent<RectTransform>();
    // The pivot is the list's top-left corner, which is placed at the drop-down's lower-left one.
    listRt->SetPivot({0.0f, 1.0f});
    listRt->SetSizeDelta({at.width / scale, itemHeight * static_cast<float>(options.size())});
    // Screen pixels become canvas units from the screen's centre: on a 1600 by 1200 screen at
    // scale 2, a corner at (600, 400) gives (-100, -100).
    listRt->SetAnchoredPosition((glm::vec2(at.x, at.y) - centre) / scale);
    list->AddComponent<Image>();
    list->AddComponent<VerticalLayoutGroup>();
    for (size_t i = 0; i < options.size(); ++i) {
        Node* item = Node::Create("Item " + std::to_string(i) + ": " + options[i], list);
        item->AddComponent<RectTransform>()->SetSizeDelta({at.width / scale, itemHeight});
        item->AddComponent<Image>()->color =
            static_cast<int>(i) == value_ ? Color{0.8f, 0.85f, 1.0f, 1.0f} : Color::White();
        item->AddComponent<Button>()->onClick += [this, index = static_cast<int>(i)] {
            // Choosing the option already shown closes the list without announcing a change.
            SetValue(index);
            Hide();
        };
        Node* label = Node::Create("Label", item);
        label->AddComponent<RectTransform>()->StretchToParent();
        auto* text = label->AddComponent<Text>(options[i]);
        text->color = Color::Black();
        text->fontSize = itemFontSize;
        text->alignment = TextAnchor::MiddleCenter;
        // Keeps the label out of hit tests, so the pointer lands on the row's own image.
        text->raycastTarget = false;
        if (itemCreated) {
            itemCreated(*item, static_cast<int>(i));
        }
    }
    // Set after the rows are built, so during itemCreated IsExpanded() is still false and list()
    // null.
    list_ = list;
    canvas.UpdateLayout();
}

void Dropdown::Hide() {
    // Destroyed at the end of the frame: a click handler of the list may be the caller.
    if (Node* l = list_.Get()) {
        l->engine().Destroy(*l);
    }
    if (Node* b = blocker_.Get()) {
        b->engine().Destroy(*b);
    }
    // Reset at once although the nodes last until the end of the frame, so the drop-down already
    // counts as closed.
    list_.Reset();
    blocker_.Reset();
}

} // namespace engine
