#include "ui/screens/results/ResultBoxBase.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/RaceBoxRules.h"

void ResultBoxBase::OnEnable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShowNativeAD();
    }
}

void ResultBoxBase::OnDisable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->DestroyNativeAD();
    }
}

void ResultBoxBase::OfferMultiply() {
    // Nothing to multiply: neither the dial nor its advert is offered.
    if (UserManager::Ins != nullptr && UserManager::Ins->curGameGoldID <= 0) {
        if (engine::Node* b = watchADBtn.Get()) {
            b->SetActive(false);
        }
        if (ClockWheel* wheel = clockWheel.Get()) {
            wheel->node().SetActive(false);
        }
    }
}

int ResultBoxBase::GrantMultipliedGold() {
    const int total = raceboxes::PayMultipliedGold();
    // The dial keeps its needle on the zone it won and the button stays in its place, spent: no
    // longer pressable, without its advert tag, showing the gold the race paid in all.
    if (engine::Node* b = watchADBtn.Get()) {
        if (auto* button = b->GetComponent<engine::Button>()) {
            button->interactable = false;
        }
        if (engine::Node* tag = b->Find("AD")) {
            tag->SetActive(false);
        }
        if (auto* face = b->GetComponent<engine::Image>()) {
            face->color = engine::Color{0.75f, 0.75f, 0.75f, 1.0f};
        }
        if (auto* label = b->GetComponentInChildren<engine::Text>()) {
            label->SetText(std::to_string(total));
        }
    }
    return total;
}
