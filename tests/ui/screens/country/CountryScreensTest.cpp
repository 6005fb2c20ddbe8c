// The country screens through the real templates, the event system and a manual clock: the
// continent board's pages and skin balls, the vote box's amounts, the ranking panel, the country
// list, and the whole journey from the main screen to the race.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "ui/ScreenWorld.h"
#include "ui/common/FlagBall.h"
#include "ui/common/UIWordItem.h"
#include "ui/common/WordTips.h"
#include "ui/screens/country/ContributionPanel.h"
#include "ui/screens/country/CountryGroup.h"
#include "ui/screens/country/CountryItem.h"
#include "ui/screens/country/JoinCountryBoxPanel.h"
#include "ui/screens/country/RankItem.h"
#include "ui/screens/country/RankPanel.h"
#include "ui/screens/country/SelectedCountryBox.h"
#include "ui/screens/country/SelectedCountryPanel.h"
#include "ui/screens/country/VoteBoxPanel.h"
#include "ui/screens/main/MainScene.h"
#include "ui/screens/popups/HintPanel.h"

namespace {

// Drives the screens as a player would, with a local web server behind them whose "/rank" answers
// are set here. A test opens the main screen, loads a board or asks the hub for a panel, runs
// frames, then compares texts, sprites and the hub's numbers. Votes travel from the vote box
// through the hub to the "/rank" handler, which notes the amount and accepts or refuses it.
// Requests finish outside the manual clock, so tests call Settle before they read what a reply
// changed.
class CountryScreensTest : public screentest::ScreenTest {
protected:
    CountryScreensTest() {
        // Each request is counted and its amount noted before the choice to refuse, so refused
        // votes and their retries count as well.
        web.On("/rank", [this](const httplib::Request& req, httplib::Response& res) {
            lastVote = VoteIn(req.get_param_value("json"));
            ++votes;
            // Read for each request, so a test can switch refusal on after the main screen has
            // loaded.
            if (refuseVotes) {
                res.status = 403;
                res.set_content(R"({"HasError":true,"ErrorCode":3,"Value":""})", "application/json");
                return;
            }
            res.set_content(screentest::Reply(), "application/json");
        });
    }
    void OpenMain() {
        // The preferences are seeded before Start, so they are already in place when the program
        // comes up.
        Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 4); });
        Start();
        world->Load("MainScene");
    }
    CountryGroup* Board() {
        // Each call loads the scene again, so callers must take the returned pointer anew and drop
        // the one from an earlier call.
        world->Load("CountryBoard");
        return engine::FindObjectOfType<CountryGroup>();
    }
    static std::string Sprite(const FlagBall& ball) { return ball.ball->sprite(); }
    static float Alpha(const FlagBall& ball) { return ball.ball->color.a; }
    static std::string TextOf(const engine::Handle<engine::Text>& t) { return t->text(); }

    // The amount of the last "/rank" request.
    static int VoteIn(const std::string& body) {
        // The searched key, with its quotes and colon, is 14 characters long, so at + 14 is the
        // first character of the number: {"AddIntegral":60} gives 60. A body without the key gives
        // -1.
        const size_t at = body.find("\"AddIntegral\":");
        return at == std::string::npos ? -1 : std::stoi(body.substr(at + 14));
    }
    // These three are atomic because the handler runs on the web server's threads while the test
    // reads and sets them on its own.
    std::atomic<int> votes{0};
    // Starts at -1 rather than 0, because 0 is an amount that can really be sent.
    std::atomic<int> lastVote{-1};
    std::atomic<bool> refuseVotes{false};
};

TEST_F(CountryScreensTest, ALargeContinentAlternatesItsTwoPagesEveryFiveSecondsASmallOneKeepsOne) {
    OpenMain();
    CountryGroup* group = Board();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->ballItemList.size(), 36u);
    // Continent 5 has 54 countries, numbered from 501, for 36 balls: the first page shows 501 to
    // 536 and the second the remaining 18, 537 to 554.
    group->InitInfo(5);
    // Long enough for the balls to finish fading in, yet well short of the first page change at
    // five seconds.
    world->Run(1.2);
    for (int i = 0; i < 36; ++i) {
        const FlagBall& ball = *group->ballItemList[static_cast<size_t>(i)];
        EXPECT_EQ(Sprite(ball), "UI/FlagBall/flagball-" + std::to_string(501 + i));
        EXPECT_NEAR(Alpha(ball), 1.0f, 1e-3);
    }
    world->Run(5.0);
    for (int i = 0; i < 36; ++i) {
        const FlagBall& ball = *group->ballItemList[static_cast<size_t>(i)];
        // 54 - 36 = 18 countries are left for the second page. The other balls fade out, so only
        // their alpha is checked and not their sprite.
        if (i < 18) {
            EXPECT_EQ(Sprite(ball), "UI/FlagBall/flagball-" + std::to_string(537 + i));
            EXPECT_NEAR(Alpha(ball), 1.0f, 1e-3) << i;
        } else {
            EXPECT_NEAR(Alpha(ball), 0.0f, 1e-3) << i << " is hidden";
        }
    }
    // The third page change wraps to the first page; ball 35, hidden a moment ago, has to be
    // visible again.
    world->Run(5.0);
    EXPECT_EQ(Sprite(*group->ballItemList[0]), "UI/FlagBall/flagball-501");
    EXPECT_NEAR(Alpha(*group->ballItemList[35]), 1.0f, 1e-3);

    group = Board();
    group->InitInfo(3);
    // Longer than one page interval, so a page change would have shown by now. Continent 3 has 16
    // countries, 301 to 316, which fit on one page.
    world->Run(6.5);
    for (int i = 0; i < 36; ++i) {
        const FlagBall& ball = *group->ballItemList[static_cast<size_t>(i)];
        if (i < 16) {
            EXPECT_EQ(Sprite(ball), "UI/FlagBall/flagball-" + std::to_string(301 + i));
            EXPECT_NEAR(Alpha(ball), 1.0f, 1e-3) << i;
        } else {
            EXPECT_NEAR(Alpha(ball), 0.0f, 1e-3) << i << " is hidden";
        }
    }
    // With a single page the repeating call is not scheduled at all, rather than redrawing the
    // same page.
    EXPECT_FALSE(group->IsInvoking("RefreshOtherBalls"));
}

TEST_F(CountryScreensTest, ARefusedVoteRedrawsTheMainScreenTheVoteBoxAndTheRankingAndSaysWhy) {
    // The player's country (China) is not ranked: the ranking's header shows the votes cast.
    rankReply = screentest::Reply("\"\"", R"(,"Ranks":[{"CountryType":102,"Integral":50}])");
    OpenMain();
    // Set after the main screen is up and before the vote is cast, so the vote itself meets the
    // refusal.
    refuseVotes = true;
    world->hub->serverTime = 1766000000;
    world->hub->ChangeContributionScore(100);
    world->hub->ShowVoteBox(102);
    world->Frame();
    auto* box = engine::FindObjectOfType<VoteBoxPanel>();
    auto* main = engine::FindObjectOfType<MainScene>();
    auto* tips = engine::FindObjectOfType<WordTips>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(tips, nullptr);
    // The vote of 40 is taken from the score and shown as cast straight away, before the server
    // has answered.
    box->OnSureBtn();
    // Opened after the vote and before its refusal, so the panel first draws the 40 and must then
    // redraw itself.
    world->hub->ShowRankPanel();
    world->Frame();
    auto* ranking = engine::FindObjectOfType<RankPanel>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(TextOf(main->voteText), "40");
    EXPECT_EQ(TextOf(box->countryScoreText), "Votes cast: 40");
    EXPECT_EQ(TextOf(ranking->scoreText), "40");
    world->Run(12.0); // the retries, then the refusal
    world->Settle();
    // The refused 40 points are given back, from 60 to 100, and the votes cast return to 0 on all
    // three screens.
    EXPECT_EQ(world->hub->contributionScore, 100);
    EXPECT_EQ(TextOf(main->voteText), "0");
    EXPECT_EQ(TextOf(box->countryScoreText), "Votes cast: 0");
    EXPECT_EQ(TextOf(box->myScoreText), "My points: 100");
    EXPECT_EQ(TextOf(ranking->scoreText), "0");
    EXPECT_EQ(TextOf(tips->contentText), "Voting is not available right now");
}

TEST_F(CountryScreensTest, ThePlaceShowsOneSkinBallForEveryPlaceBelowThirtySeven) {
    OpenMain();
    // Place r gets 37 - r balls, never fewer than none: 1 gives 36, the whole board, 30 gives 7
    // and 40 gives 0.
    for (const auto& [rank, balls] : {std::pair{1, 36}, std::pair{30, 7}, std::pair{40, 0}}) {
        SCOPED_TRACE(rank);
        // A fresh board for each place, so no skin balls from the case before are counted.
        CountryGroup* group = Board();
        group->InitRankInfo(RankItemData(104, 300, rank), rank);
        int skins = 0;
        for (const auto& ball : group->ballItemList) {
            // The sprite's path tells a skin ball from a flag ball, whose path starts with
            // "UI/FlagBall/".
            skins += Sprite(*ball).starts_with("UI/Mall/MallItem/1") ? 1 : 0;
        }
        EXPECT_EQ(skins, balls);
        EXPECT_EQ(TextOf(group->rankText), CommonFunc::Ordinal(rank));
        EXPECT_EQ(TextOf(group->scoreText), "300 votes");
        EXPECT_EQ(TextOf(group->nameText), "Pakistan");
    }
}

TEST_F(CountryScreensTest, TheVoteAmountMovesInFortiesBetweenZeroAndTheScoreAndIsSpentBySure) {
    OpenMain();
    world->hub->serverTime = 1766000000; // as the loading screen's "/init" leaves it
    world->hub->contributionScore = 100;
    world->hub->ShowVoteBox(102);
    world->Frame();
    auto* box = engine::FindObjectOfType<VoteBoxPanel>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->nameText), "India");
    EXPECT_EQ(box->titleWord->node().GetComponent<engine::Text>()->text(), "Vote for India");
    EXPECT_EQ(box->flagObj->sprite(), "UI/FlagBall/flagball-102");
    EXPECT_EQ(TextOf(box->voteScoreText), "40 votes");
    EXPECT_EQ(TextOf(box->myScoreText), "My points: 100");
    // Each step is 40 votes, so the argument gives only the direction: 40, 80, then 100 instead of
    // 120.
    box->OnChangeScoreBtn(1);
    EXPECT_EQ(box->curVote, 80);
    box->OnChangeScoreBtn(1);
    EXPECT_EQ(box->curVote, 100) << "capped at the score";
    // Stepping down from the cap subtracts a full 40, so the amount becomes 60 and not the earlier
    // 80.
    box->OnChangeScoreBtn(-1);
    EXPECT_EQ(TextOf(box->voteScoreText), "60 votes");
    box->OnSureBtn();
    // 100 - 60 leaves 40. The box stays open and starts over with the smaller of 40 and the score,
    // here again 40.
    EXPECT_EQ(world->hub->contributionScore, 40);
    EXPECT_EQ(TextOf(box->myScoreText), "My points: 40");
    EXPECT_EQ(box->curVote, 40);
    EXPECT_EQ(TextOf(box->voteScoreText), "40 votes");
    world->Settle();
    EXPECT_EQ(lastVote, 60);

    // 25 points: the amount starts at the whole score; a vote of 0 is still sent.
    world->Click(box->node().Find("Card/BtnClose")->GetComponent<engine::RectTransform>()->node());
    // The score is set before the box opens, because the opening amount is worked out from it.
    world->hub->contributionScore = 25;
    world->hub->ShowVoteBox(102);
    world->Frame();
    // The first box was closed, so the pointer to the new one has to be looked up again.
    box = engine::FindObjectOfType<VoteBoxPanel>();
    EXPECT_EQ(box->curVote, 25);
    // 25 - 40 would be negative, so the amount stops at 0.
    box->OnChangeScoreBtn(-1);
    EXPECT_EQ(box->curVote, 0);
    box->OnSureBtn();
    world->Settle();
    // Two requests in the whole test: the 60 from before and this 0, which leaves the score at 25.
    EXPECT_EQ(votes, 2);
    EXPECT_EQ(lastVote, 0);
    EXPECT_EQ(world->hub->contributionScore, 25);

    // No score left: sure closes the box.
    world->hub->contributionScore = 0;
    box->OnSureBtn();
    // The box is looked up only after a frame has run, which gives the closing time to take
    // effect.
    world->Frame();
    EXPECT_EQ(engine::FindObjectOfType<VoteBoxPanel>(), nullptr);
}

TEST_F(CountryScreensTest, TheRankingAsksAfreshEachTimeItOpensAndRedrawsOnEveryRefresh) {
    // Twelve countries, one the table lacks, the player's own (101) not among them.
    rankReply = screentest::Reply(
        "\"\"", R"(,"Ranks":[{"CountryType":999,"Integral":900},{"CountryType":102,"Integral":800},)"
                R"({"CountryType":103,"Integral":700},{"CountryType":104,"Integral":600},)"
                R"({"CountryType":105,"Integral":500},{"CountryType":106,"Integral":400},)"
                R"({"CountryType":107,"Integral":300},{"CountryType":108,"Integral":200},)"
                R"({"CountryType":109,"Integral":100},{"CountryType":110,"Integral":90},)"
                R"({"CountryType":111,"Integral":80},{"CountryType":112,"Integral":70}])");
    OpenMain();
    // The requests made at start-up must be over before they are counted below, or they could pass
    // for the panel's own.
    world->Settle();
    // The number the header falls back to while the player's country has no place in the ranking.
    world->hub->haveVoteCnt = 33;
    const size_t asked = web.SeenCount();
    world->hub->ShowRankPanel();
    world->Frame();
    auto* panel = engine::FindObjectOfType<RankPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->rankText), "Not\nranked");
    EXPECT_EQ(TextOf(panel->scoreText), "33");
    EXPECT_EQ(TextOf(panel->namtText), "China");
    EXPECT_EQ(panel->flag->sprite(), "UI/Flag/101");
    world->Settle();
    world->Run(0.1);
    EXPECT_GT(web.SeenCount(), asked) << "a fresh ranking is asked for";
    // The hub keeps all twelve entries, while the panel builds only eight rows for them.
    ASSERT_EQ(panel->itemList.size(), 8u);
    ASSERT_EQ(world->hub->rankDataList.size(), 12u);
    const RankItem& first = *panel->itemList[0];
    // The unknown id stays in the list at its place, with its number for a name and a neutral
    // flag, instead of being dropped.
    EXPECT_EQ(TextOf(first.nameText), "999") << "an id the table lacks shows its number";
    EXPECT_EQ(first.flageObj->sprite(), "UI/Flag/neutral");
    EXPECT_EQ(TextOf(first.scoreText), "900");
    EXPECT_EQ(TextOf(panel->itemList[7]->nameText), "Vietnam") << "the eighth entry on the last row";

    // The player's country enters the ranking: the next refresh redraws the header.
    rankReply = screentest::Reply("\"\"", R"(,"Ranks":[{"CountryType":101,"Integral":950}])");
    // The panel is still open and is not told anything by the test; the hub's refresh alone must
    // reach it.
    world->hub->RequestRankDataList();
    world->Settle();
    world->Run(0.1);
    // Place and score now come from the ranking's own entry, so 950 replaces the 33 votes cast.
    EXPECT_EQ(TextOf(panel->rankText), "1");
    EXPECT_EQ(TextOf(panel->scoreText), "950");

    // A row opens the vote box for its country.
    world->Click(panel->itemList[1]->node());
    world->Frame();
    auto* box = engine::FindObjectOfType<VoteBoxPanel>();
    ASSERT_NE(box, nullptr);
    // The expected id is read from the clicked row, so the check follows whatever entry that row
    // holds.
    EXPECT_EQ(box->countryID, panel->itemList[1]->curRankItemData.countryID);
}

TEST_F(CountryScreensTest, TwoCountriesClickedInTurnLeaveOnlyTheSecondChosen) {
    OpenMain();
    world->hub->ShowSelectedCountryBox();
    world->Frame();
    auto* panel = engine::FindObjectOfType<SelectedCountryPanel>();
    ASSERT_NE(panel, nullptr);
    world->Frame();
    EXPECT_EQ(TextOf(panel->countryNumberTextList[0]), "45 countries");
    // Sure before any choice does nothing.
    panel->OnSureBtn();
    world->Frame();
    EXPECT_EQ(engine::FindObjectOfType<SelectedCountryBox>(), nullptr);

    panel->OnStateBtn(3);
    world->Frame();
    ASSERT_EQ(panel->itemList.size(), 16u);
    // Rows follow the ids in order from 301, so row 5, clicked below, is country 306.
    EXPECT_EQ(panel->itemList[0]->countryID, 301);
    world->Click(panel->itemList[2]->node());
    world->Click(panel->itemList[5]->node());
    EXPECT_EQ(panel->curCountryID, 306);
    // Every row is checked, which shows that the second click also put row 2 back to its normal
    // look.
    for (size_t i = 0; i < panel->itemList.size(); ++i) {
        EXPECT_EQ(panel->itemList[i]->node().GetComponent<engine::Image>()->sprite(),
                  i == 5 ? "UI/Country/item_chosen" : "UI/Country/item_normal")
            << i;
    }
    // Another continent starts with nothing chosen; the analytics go once per panel.
    panel->OnStateBtn(1);
    world->Frame();
    EXPECT_EQ(panel->itemList.size(), 48u);
    // 0 stands for no choice, the state in which the sure button did nothing above.
    EXPECT_EQ(panel->curCountryID, 0);
    // Two continents were opened on this panel, yet the event may be recorded only once.
    int sent = 0;
    for (const auto& call : world->hub->recordedAnalytics().calls()) {
        sent += call.firebaseName == "OpenStateBox" ? 1 : 0;
    }
    EXPECT_EQ(sent, 1);
}

TEST_F(CountryScreensTest, TheJourneyFromTheMainScreenToARaceForTheNewCountry) {
    OpenMain();
    auto* main = engine::FindObjectOfType<MainScene>();
    ASSERT_NE(main, nullptr);
    // Gives the hub some progress to lose, so that the 0 at the end proves a reset and not just an
    // untouched value.
    world->hub->ChangeGameProgress(0.5f);
    world->Click(*main->node().Find("RankCard/BtnCountry"));
    auto* panel = engine::FindObjectOfType<SelectedCountryPanel>();
    ASSERT_NE(panel, nullptr);
    world->Click(*panel->node().Find("StateBox/State5"));
    ASSERT_EQ(panel->itemList.size(), 54u);
    world->Click(panel->itemList[0]->node());
    world->Click(*panel->node().Find("CountryBox/BtnSure"));
    auto* sure = engine::FindObjectOfType<SelectedCountryBox>();
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(TextOf(sure->countryName), "Nigeria");
    EXPECT_EQ(sure->titleWord->node().GetComponent<engine::Text>()->text(), "Join Nigeria?");
    world->Click(*sure->node().Find("Card/BtnYes"));
    auto* join = engine::FindObjectOfType<JoinCountryBoxPanel>();
    ASSERT_NE(join, nullptr);
    // The choice is already made and saved when the join box appears, before the scene changes:
    // both the hub and the stored preference hold 501.
    EXPECT_EQ(world->hub->myCountryID(), 501);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("myCountryID"), 501);
    EXPECT_EQ(TextOf(join->countryName), "Nigeria");
    // The stars fly back to their places.
    world->Run(0.4);
    for (const auto& star : join->starList) {
        EXPECT_TRUE(star->activeSelf());
        EXPECT_LT(star->localPosition().y, 300.0f);
    }
    // 0.4 s after the stars set off the main scene is still active; the race must have been loaded
    // by 2.1 s (0.4 + 1.7).
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    world->Run(1.7);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    EXPECT_FLOAT_EQ(world->hub->curGameProgress, 0.0f) << "a fresh race session";
}

} // namespace

namespace {

// The race screen opens the same vote box (its success box's vote button asks for it).
TEST_F(CountryScreensTest, TheRaceScreenOpensTheSameVoteBox) {
    OpenMain();
    world->Load("Game");
    // Fewer than the usual 40, so the box offers the whole score of 30.
    world->hub->contributionScore = 30;
    world->hub->ShowVoteBox(101);
    world->Frame();
    auto* box = engine::FindObjectOfType<VoteBoxPanel>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->countryID, 101);
    EXPECT_EQ(box->curVote, 30);
}

} // namespace

namespace {

// The contribution button opens the filled panel: the points, the votes cast, the country's best
// place, its continent's board with its place; a vote from it shows at once; a worse place later
// keeps the best; its close button and Back close it.
TEST_F(CountryScreensTest, TheContributionPanelShowsWhatThePlayerDidForTheirCountry) {
    OpenMain();
    UserManager& hub = *world->hub;
    hub.SetMyCountryID(204);
    hub.ChangeContributionScore(100);
    // The ranking is put into the hub directly, before the panel opens, so no server reply is
    // needed for the country's second place.
    hub.rankDataList = {RankItemData(303, 900, 1), RankItemData(204, 500, 2)};
    auto* screen = engine::FindObjectOfType<MainScene>();
    auto* host = engine::FindObjectOfType<HintPanel>();
    ASSERT_NE(screen, nullptr);
    world->Frame();
    world->Click(*screen->node().Find("BtnContribution"));
    // Half a second lets the panel finish opening before it is read or clicked.
    world->Run(0.5);
    auto* panel = engine::FindObjectOfType<ContributionPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->node(), host->TopmostPopup());
    EXPECT_EQ(TextOf(panel->contributionScoreText), "100");
    EXPECT_EQ(TextOf(panel->votesText), "0");
    EXPECT_EQ(TextOf(panel->highestRankText), CommonFunc::Ordinal(2));
    CountryGroup* board = panel->board.Get();
    ASSERT_NE(board, nullptr);
    // The continent is the hundreds digit of the country's id, so 204 belongs to continent 2, and
    // ball 3 of its board (201 + 3) carries the country's own flag.
    EXPECT_EQ(board->continentId, 2);
    EXPECT_EQ(Sprite(*board->ballItemList[3]), "UI/FlagBall/flagball-204");
    EXPECT_TRUE(board->rankNameBox->activeSelf());
    EXPECT_EQ(TextOf(board->rankText), CommonFunc::Ordinal(2));

    // Its vote button: the vote box over it; the vote shows on the panel in the next frame.
    world->Click(*panel->node().Find("Card/BtnVote"));
    world->Run(0.5);
    auto* box = engine::FindObjectOfType<VoteBoxPanel>();
    ASSERT_NE(box, nullptr);
    // The box opened with 40 of the 100 points, so one press leaves 60 and counts 40 votes.
    box->OnSureBtn();
    world->Frame();
    EXPECT_EQ(TextOf(panel->contributionScoreText), "60");
    EXPECT_EQ(TextOf(panel->votesText), "40");
    box->OnExitBtn();
    world->Run(0.5);

    // A worse place later: the best stays, across the panel's next opening too.
    hub.rankDataList = {RankItemData(303, 900, 1), RankItemData(101, 800, 2), RankItemData(204, 540, 3)};
    // The refresh reaches the open panel within the call itself; no frame runs before the text is
    // checked.
    hub.RefreshRankInfo();
    EXPECT_EQ(TextOf(panel->highestRankText), CommonFunc::Ordinal(2));
    // The record outlives the drop to third place, because a place replaces it only when it is
    // better, that is, a smaller number.
    EXPECT_EQ(ContributionPanel::BestPlace(204), 2);
    // 101 stands second in the same list but is not the player's country; 0 means that no place
    // has been recorded.
    EXPECT_EQ(ContributionPanel::BestPlace(101), 0) << "only the player's country is recorded";

    // Close, then open again and leave by Back.
    world->Click(*panel->node().Find("Card/BtnClose"));
    world->Run(0.5);
    EXPECT_EQ(engine::FindObjectOfType<ContributionPanel>(), nullptr);
    world->Click(*screen->node().Find("BtnContribution"));
    world->Run(0.5);
    ASSERT_NE(engine::FindObjectOfType<ContributionPanel>(), nullptr);
    // CloseTopmost reports whether it closed something; with the panel open it must return true.
    EXPECT_TRUE(host->CloseTopmost());
    world->Run(0.5);
    EXPECT_EQ(engine::FindObjectOfType<ContributionPanel>(), nullptr);
    EXPECT_EQ(screen->voteText->text(), "40") << "the main screen under it counted the vote too";
}

// A country not in any ranking yet has a dash for its best place.
TEST_F(CountryScreensTest, AnUnrankedCountryHasNoBestPlaceYet) {
    OpenMain();
    // With an empty ranking the country has no place now and none on record, so the panel has
    // nothing to show as the best.
    world->hub->rankDataList.clear();
    world->hub->ShowContributionPanel();
    world->Run(0.5);
    auto* panel = engine::FindObjectOfType<ContributionPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->highestRankText), "\u2014");
    // The board leaves out its place box as well, instead of showing an empty or zero place.
    EXPECT_FALSE(panel->board->rankNameBox->activeSelf());
}

} // namespace
