#pragma once
// A drop-down: shows the chosen option in captionText; a click opens a list of the options
// below it (on top of its canvas, with a see-through blocker behind that closes it); a click on
// an option chooses it and closes the list. SetValue clamps to the options and announces a
// change on onValueChanged.

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Node;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Event<int> onValueChanged;
    Handle<Text> captionText;
    std::vector<std::string> options;
    // The list's rows, in canvas units.
    float itemHeight = 40.0f;
    int itemFontSize = 24;
    // Called for each row of a list being opened, after the row (with its "Label" text child) is
    // built: screens style their rows or add their own components there.
    std::function<void(Node& item, int index)> itemCreated;

    int value() const { return value_; }
    void SetValue(int v, bool notify = true);
    // Puts the caption in line with the options (after changing them).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The open list's option rows (for tests and screens that style them).
    Node* list() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override { Hide(); }

private:
    int value_ = 0;
    Handle<Node> list_;
    Handle<Node> blocker_;
};

} // namespace engine
