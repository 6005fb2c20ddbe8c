/*
 * Turns an Escape press into at most one action by trying the possible receivers in a fixed order
 * and ending at the first that applies.
 */
#include "app/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "ui/screens/main/MainScene.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/popups/HintPanel.h"

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        Press();
    }
}

void BackKey::Press() {
    engine::PauseStack* pauses = engine::PauseStack::Current();
    if (pauses != nullptr && pauses->Has(engine::PauseReason::Advert)) {
        return;
    }
    if (RacePause* race = engine::FindObjectOfType<RacePause>()) {
        race->OnBack();
        return;
    }
    HintPanel* host = engine::FindObjectOfType<HintPanel>();
    // CloseTopmost returning true means the press is used up; without a HintPanel there is nothing
    // to show the quit box either.
    if (host == nullptr || host->CloseTopmost()) {
        return;
    }
    if (engine::FindObjectOfType<MainScene>() != nullptr) {
        host->ShowQuitBox();
    }
}
