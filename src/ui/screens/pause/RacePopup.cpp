/*
 * Numbers each race pop-up at construction and closes the one with the highest number when asked,
 * so the order of opening decides and not the order in which the scene search returns them.
 */
#include "ui/screens/pause/RacePopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "profile/UserManager.h"
#include "ui/screens/results/ResultBoxBase.h"

namespace {
long long gNextPopup = 0;

engine::Button* ButtonNamed(engine::Node& popup, const char* name) {
    for (engine::Button* b : popup.GetComponentsInChildren<engine::Button>(false)) {
        // A button that can't be pressed is passed over, so a locked BtnClose lets the search for
        // BtnExit, or failing that the plain destroy, take its place.
        if (b->node().name() == name && b->IsInteractable()) {
            return b;
        }
    }
    return nullptr;
}
} // namespace

RacePopup::RacePopup() : order_(++gNextPopup) {}

bool RacePopup::CloseTopmost() {
    RacePopup* top = nullptr;
    for (RacePopup* p : engine::FindObjectsOfType<RacePopup>()) {
        if (top == nullptr || p->order() > top->order()) {
            top = p;
        }
    }
    if (top == nullptr) {
        return false;
    }
    engine::Node& popup = top->node();
    if (popup.GetComponent<ResultBoxBase>() != nullptr) {
        return true; // the race is over: its box stays
    }
    if (engine::Button* close = ButtonNamed(popup, "BtnClose")) {
        close->onClick.Invoke();
    } else if (engine::Button* exit = ButtonNamed(popup, "BtnExit")) {
        exit->onClick.Invoke();
    } else {
        popup.engine().Destroy(popup);
    }
    return true;
}
