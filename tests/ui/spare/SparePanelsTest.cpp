// The spare contribution panels, on the hub of the race tests.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "race/HubWorld.h"
#include "ui/screens/country/ContributonScorePanel.h"

namespace {

using SparePanels = racetest::HubWorld;

// Traces one score: 5, then 12, then 15 while the panel is disabled and the text stays at 12.
TEST_F(SparePanels, TheScorePanelFollowsTheScoreOnlyWhileEnabled) {
    engine::Node* node = engine::Node::Create("Score", nullptr);
    auto* text = node->AddComponent<engine::Text>("");
    auto* panel = node->AddComponent<ContributonScorePanel>();
    // Set before the first step, because the panel writes to this text as it starts.
    panel->score = text;
    hub->ChangeContributionScore(5);
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(text->text(), "5"); // shown when it starts

    hub->ChangeContributionScore(7);
    EXPECT_EQ(text->text(), "12");

    node->SetActive(false);
    hub->ChangeContributionScore(3);
    EXPECT_EQ(text->text(), "12");
    node->SetActive(true);
    hub->ChangeContributionScore(1);
    // The panel shows the hub's total, 15 + 1, including the 3 it missed.
    EXPECT_EQ(text->text(), "16");
}

} // namespace
