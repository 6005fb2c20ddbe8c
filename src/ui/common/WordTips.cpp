/*
 * Shows a tip by setting the label and playing the first child's animation. Hints from the hub and
 * direct calls both end in Show(content).
 */
#include "ui/common/WordTips.h"

#include "engine/core/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"

WordTips* WordTips::Instance = nullptr;

void WordTips::Awake() {
    Instance = this;
    if (engine::Node* child = node().GetChild(0)) {
        animator = child->GetComponent<engine::Animator>();
    }
}

void WordTips::OnEnable() {
    if (UserManager* hub = UserManager::Ins) {
        // Tied to being enabled: if there is no hub yet at this moment, hints are not heard until
        // the next enable.
        hint_ = hub->OnHintEvent.Connect([this](const std::string& hint) { Show(hint); });
    }
}

void WordTips::OnDisable() {
    hint_.Disconnect();
}

void WordTips::OnDestroy() {
    // A later WordTips may have taken the place; it must not be cleared by an older one going.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void WordTips::Show(const std::string& content) {
    if (engine::Text* text = contentText.Get()) {
        text->SetText(content);
    }
    if (engine::Animator* player = animator.Get()) {
        // The child may be inactive, so it is woken before it is told to play.
        player->node().SetActive(true);
        player->Play("Up", 0, 0.0f);
    }
}

void WordTips::Show(int wordId) {
    Show(CommonFunc::UIWord(wordId));
}
