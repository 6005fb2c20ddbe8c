#pragma once
// The contribution panel's template ("UI/Panel/ContributionPanel"): the player's score, votes and
// the country's best place on three tiles, a line on how the competition goes, the country's
// continent on the board with its place, a vote button and the close button.

void RegisterContributionTemplate();
