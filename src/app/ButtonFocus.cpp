/*
 * Moves a focus among the buttons on screen and turns Return into a pointer click. Each frame
 * Update first drops a focus that can't be reached, then lets Move pick a neighbour, then sends
 * the click. The candidates are gathered afresh for each move, so no list has to follow the
 * scene's changes. Focus is the one place that changes the focused button and its scale.
 */
#include "app/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

using engine::Input;
using engine::Key;

namespace {

glm::vec2 Centre(engine::Button& button) {
    auto* rt = button.node().GetComponent<engine::RectTransform>();
    if (rt == nullptr) {
        // A point off the screen, so a button without a rectangle isn't clicked at some real
        // position.
        return {-1.0f, -1.0f};
    }
    const engine::Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Whether a touch at the button's centre would reach it (not something drawn over it).
bool Reachable(engine::Button& button) {
    return button.IsInteractable() && engine::UiQuery::Reachable(button.node().engine(), button.node());
}

} // namespace

void ButtonFocus::Update() {
    if (engine::Button* button = focused_.Get(); button != nullptr && !Reachable(*button)) {
        Focus(nullptr);
    }
    if (Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::Tab)) {
        Move(1);
    } else if (Input::GetKeyDown(Key::Up)) {
        Move(-1);
    }
    // While the pointer is held down Return is ignored, so the made-up click doesn't cut into a
    // real press.
    if (!Input::GetKeyDown(Key::Return) || Input::GetMouseButton(0)) {
        return;
    }
    // Without a focus the tap lands mid-width, a third of the way up the screen.
    glm::vec2 at{static_cast<float>(engine::Screen::Width()) / 2,
                 static_cast<float>(engine::Screen::Height()) / 3};
    if (engine::Button* button = focused_.Get()) {
        at = Centre(*button);
    }
    Input::PushPointerDown(at.x, at.y);
    Input::PushPointerUp(at.x, at.y);
}

// Gives the focused button its own size back before this component stops updating.
void ButtonFocus::OnDisable() {
    Focus(nullptr);
}

void ButtonFocus::Move(int step) {
    struct Candidate {
        engine::Button* button;
        glm::vec2 centre;
    };
    std::vector<Candidate> candidates;
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (Reachable(*button)) {
            candidates.push_back({button, Centre(*button)});
        }
    }
    if (candidates.empty()) {
        Focus(nullptr);
        return;
    }
    // Reading order: rows from the top (pixels grow upwards), a row within a few pixels, then left to right.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (std::abs(a.centre.y - b.centre.y) > 8.0f) {
            return a.centre.y > b.centre.y;
        }
        return a.centre.x < b.centre.x;
    });
    const auto count = static_cast<int>(candidates.size());
    // Without a current focus, Down starts at the first button and Up at the last.
    int index = step > 0 ? 0 : count - 1;
    for (int i = 0; i < count; ++i) {
        if (candidates[static_cast<size_t>(i)].button == focused_.Get()) {
            // Adding count keeps the remainder from going negative: with 5 buttons, Up from index
            // 0 gives (-1 + 5) % 5 = 4.
            index = ((i + step) % count + count) % count;
            break;
        }
    }
    Focus(candidates[static_cast<size_t>(index)].button);
}

void ButtonFocus::Focus(engine::Button* button) {
    if (engine::Button* old = focused_.Get(); old != nullptr && old != button) {
        // Put the size back unless something else (a press animation) has changed it since.
        if (old->node().localScale() == shownScale_) {
            old->node().SetLocalScale(restScale_);
        }
    }
    // Focusing the same button again must end here: its enlarged scale would otherwise be stored
    // as the rest scale, growing 1.1 to 1.21.
    if (button == nullptr || button == focused_.Get()) {
        focused_ = button;
        return;
    }
    focused_ = button;
    restScale_ = button->node().localScale();
    shownScale_ = restScale_ * focusScale;
    button->node().SetLocalScale(shownScale_);
}
