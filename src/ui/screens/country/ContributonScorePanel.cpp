/*
 * Writes the player's contribution score into its text at Start and again on each change event
 * while enabled, reading the value from the profile each time and not from the event's argument.
 */
#include "ui/screens/country/ContributonScorePanel.h"

#include "engine/ui/Text.h"
#include "profile/UserManager.h"

void ContributonScorePanel::OnEnable() {
    if (UserManager::Ins != nullptr) {
        changed_ = UserManager::Ins->OnChangeContributionScoreEvent.Connect([this](int) { Show(); });
    }
}

void ContributonScorePanel::OnDisable() {
    changed_.Disconnect();
}

void ContributonScorePanel::Start() {
    Show();
}

void ContributonScorePanel::Show() {
    if (engine::Text* text = score.Get(); text != nullptr && UserManager::Ins != nullptr) {
        text->SetText(std::to_string(UserManager::Ins->contributionScore));
    }
}
