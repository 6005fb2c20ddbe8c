/*
 * Builds the contribution panel's node tree in code and registers that builder under the
 * template's name. Each of the three top tiles returns its value text, which is wired into the
 * panel's handles, so the panel component later writes into nodes made here. The score tile also
 * gets a component of its own that keeps it current. The board and the ring are built here but
 * stay without content until the panel starts and runs.
 */
#include "ui/screens/country/ContributionLayout.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/Words.h"
#include "ui/screens/country/ContributionPanel.h"
#include "ui/screens/country/ContributonScorePanel.h"
#include "ui/screens/country/CountryGroup.h"
#include "ui/screens/country/CountryLayout.h"

namespace {

using uikit::colour::Hex;

// A tile of the top row: its word over its value.
engine::Text* Tile(engine::Node* card, const std::string& name, int word, float x) {
    // Tiles are 250 wide and the callers place them at -290, 0 and 290, which leaves gaps of 40
    // and a row 830 wide on the 920 card. A wider tile needs new x values too.
    engine::RectTransform* rt = uikit::Element(card, name, {250, 190}, {x, 590});
    auto* back = rt->node().AddComponent<engine::Image>("UI/Country/item_chosen");
    back->type = engine::Image::Type::Sliced;
    back->raycastTarget = false;
    uikit::TextBox(&rt->node(), {.name = "Word",
                                 .size = {220, 56},
                                 .pos = {0, 50},
                                 .style = uikit::Shrinking(uikit::style::Caption(Hex(uikit::colour::kNavy))),
                                 .word = word});
    uikit::TextStyle value = uikit::Shrinking(uikit::style::Number(uikit::type::kTitle, 0x7a3e00));
    return uikit::TextBox(&rt->node(),
                          {.name = "Value", .size = {220, 100}, .pos = {0, -22}, .style = value});
}

void BuildContributionPanel(engine::Node& root) {
    auto* panel = root.AddComponent<ContributionPanel>();
    engine::Node* card = uikit::ClosingCard(root, {.size = {920, 1600}, .title = uikit::kWordContribution},
                                            panel, &ContributionPanel::OnExitBtn);

    // The panel's own refresh writes only the votes and the best place; this text is filled by the
    // ContributonScorePanel put on the same node.
    engine::Text* score = Tile(card, "MyPoints", uikit::kWordMyPoints, -290);
    panel->contributionScoreText = score;
    score->node().AddComponent<ContributonScorePanel>()->score = score;
    panel->votesText = Tile(card, "VotesCast", uikit::kWordVotesCast, 0);
    panel->highestRankText = Tile(card, "BestPlace", uikit::kWordBestPlace, 290);

    uikit::TextBox(card, {.name = "Hint",
                          .size = {780, 110},
                          .pos = {0, 420},
                          .style = uikit::style::Body(Hex(uikit::colour::kNavy)),
                          .word = uikit::kWordContributionHint});

    // The continent's board, at three quarters of its size.
    engine::RectTransform* support = uikit::Element(card, "SupportList", {1000, 1000}, {0, -90});
    // The 1000-unit board takes up 740 units of the card. The scale also applies to everything
    // under this node, the ring included.
    support->node().SetLocalScale({0.74f, 0.74f, 1.0f});
    panel->supportList = &support->node();
    panel->board = BuildCountryGroup(support->node());
    // The player's own ball on the board: a sunshine disc behind it.
    engine::Image* ring =
        uikit::Picture(&support->node(), {.name = "Mine", .sprite = "UI/Main/mine", .size = {200, 200}});
    panel->mine = &ring->node();
    // Hidden until the panel's per-frame check finds the player's ball on the page and moves the
    // ring under it.
    ring->node().SetActive(false);

    uikit::Bind(uikit::MakeButton(card, {.style = uikit::ButtonStyle::Reward,
                                         .word = uikit::kWordVote,
                                         .size = {360, 124},
                                         .pos = {0, -660},
                                         .name = "BtnVote"}),
                panel, &ContributionPanel::OnVoteBtn);
}

} // namespace

// Must run before anything opens the panel by this name.
void RegisterContributionTemplate() {
    engine::Templates::Register("UI/Panel/ContributionPanel", BuildContributionPanel);
}
