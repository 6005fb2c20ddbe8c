// Who stops the game clock, and that it always runs again: the engine's pause stack on its own, and
// every order in which a player can bring up an advert, press the back key, lose and regain the
// window's focus and close the advert, on the main screen (a pop-up open) and in a race, each ended
// the way a player ends it (the advert closed, the focus back, Resume and its countdown).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AdvertOverlay.h"
#include "app/BackKey.h"
#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/pause/PauseLayout.h"
#include "ui/screens/pause/PausePanel.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/pause/RacePopup.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/quit/QuitLayout.h"
#include "ui/screens/results/ResultBoxBase.h"
#include "ui/screens/results/SuccessBoxPanel.h"

namespace {

using engine::PauseReason;

TEST(PauseStack, TimeRunsOnlyWithNoPauseAndEachReasonCountsOnce) {
    engine::Engine engine;
    engine::PauseStack& pauses = engine.pauses();
    engine::Time::SetTimeScale(0.5f); // the game's own scale
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_TRUE(pauses.Push(PauseReason::Advert));
    EXPECT_FALSE(pauses.Push(PauseReason::Advert));
    EXPECT_TRUE(pauses.Push(PauseReason::Player));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    engine::Time::SetTimeScale(2.0f); // a new game scale waits for the pauses
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(pauses.Pop(PauseReason::Advert));
    EXPECT_FALSE(pauses.Pop(PauseReason::Advert)); // the other's restore cannot undo a pause
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(pauses.Pop(PauseReason::Background));
    EXPECT_TRUE(pauses.Pop(PauseReason::Player));
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.0f);
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.2f);

    // The device's background notice is the Background pause, delivered at the input stage.
    engine.SetApplicationPaused(true);
    engine.Step(0.1);
    EXPECT_TRUE(pauses.Has(PauseReason::Background));
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.0f);
    engine.SetApplicationPaused(false);
    engine.Step(0.1);
    EXPECT_FALSE(pauses.paused());
}

enum class Act { Advert, Back, FocusLost, FocusBack, CloseAdvert };

const char* Name(Act a) {
    switch (a) {
    case Act::Advert:
        return "advert";
    case Act::Back:
        return "back";
    case Act::FocusLost:
        return "focus-lost";
    case Act::FocusBack:
        return "focus-back";
    case Act::CloseAdvert:
        return "close-advert";
    }
    return "?";
}

// Every order of the five acts in which the advert is shown before it is closed and the focus is
// lost before it comes back; and the same with the back key pressed a second time anywhere.
std::vector<std::vector<Act>> PlayerOrders() {
    std::vector<Act> acts = {Act::Advert, Act::Back, Act::FocusLost, Act::FocusBack, Act::CloseAdvert};
    std::sort(acts.begin(), acts.end());
    std::vector<std::vector<Act>> orders;
    const auto before = [](const std::vector<Act>& o, Act first, Act then) {
        return std::find(o.begin(), o.end(), first) < std::find(o.begin(), o.end(), then);
    };
    do {
        if (before(acts, Act::Advert, Act::CloseAdvert) && before(acts, Act::FocusLost, Act::FocusBack)) {
            orders.push_back(acts);
            for (size_t at = 0; at <= acts.size(); ++at) {
                std::vector<Act> twice = acts;
                twice.insert(twice.begin() + static_cast<long>(at), Act::Back);
                orders.push_back(twice);
            }
        }
    } while (std::next_permutation(acts.begin(), acts.end()));
    return orders;
}

class PauseFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterPauseTemplates();
        RegisterQuitTemplates();
    }

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        auto* desktop = engine::Node::Create("Desktop");
        desktop->AddComponent<BackKey>();
        overlay = engine::Node::Create("Adverts")->AddComponent<AdvertOverlay>();
        overlay->Attach(nullptr);
    }

    void Frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            engine.Step(1.0 / 60.0);
        }
    }

    void Do(Act act) {
        switch (act) {
        case Act::Advert:
            overlay->ShowFullScreen(bridge::AdvertView::FullScreen::Rewarded, [] {});
            break;
        case Act::Back:
            engine::Input::PushKeyDown(engine::Key::Escape);
            engine::Input::PushKeyUp(engine::Key::Escape);
            break;
        case Act::FocusLost:
            engine.SetApplicationPaused(true);
            break;
        case Act::FocusBack:
            engine.SetApplicationPaused(false);
            break;
        case Act::CloseAdvert:
            Frames(AdvertOverlay::kRewardedSeconds + 0.2); // its close button comes after the count
            overlay->Close();
            break;
        }
        Frames(0.1);
    }

    // What a player does to go on: Resume on the pause panel, then the countdown.
    void Resume(RacePause* race) {
        if (race->countingDown()) {
            Frames(3.2); // the back key resumed already
        }
        if (!race->panelOpen()) {
            return;
        }
        engine::Node* resume = race->node().Find("PausePanel/Card/BtnResume");
        ASSERT_NE(resume, nullptr);
        resume->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(0.1);
        EXPECT_TRUE(race->countingDown());
        EXPECT_EQ(race->countdownDigit(), 3);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "the race waits for the countdown";
        Frames(3.2);
        EXPECT_FALSE(race->countingDown());
    }

    std::string Describe(const std::vector<Act>& order) {
        std::string s;
        for (Act a : order) {
            s += std::string(s.empty() ? "" : ", ") + Name(a);
        }
        return s;
    }

    engine::Engine engine;
    AdvertOverlay* overlay = nullptr;
};

TEST_F(PauseFlowTest, InARaceEveryOrderEndsWithTheRaceRunningAfterResume) {
    for (const auto& order : PlayerOrders()) {
        SCOPED_TRACE(Describe(order));
        engine::Node* hud = engine::Node::Create("RaceCanvas");
        hud->AddComponent<engine::RectTransform>();
        auto* race = hud->AddComponent<RacePause>();
        Frames(0.1);
        for (Act act : order) {
            Do(act);
            if (overlay->IsShowing() || engine.applicationPaused()) {
                EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f) << "after " << Name(act);
            }
            if (act == Act::FocusBack) {
                EXPECT_TRUE(race->panelOpen() || race->countingDown())
                    << "coming back to a race shows the pause screen, not the race going on";
            }
        }
        Resume(race);
        EXPECT_FALSE(engine.pauses().paused());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        engine::DestroyImmediate(hud);
        Frames(0.1);
    }
}

TEST_F(PauseFlowTest, OnTheMainScreenEveryOrderLeavesTimeRunningAndTheNextRaceStarts) {
    for (const auto& order : PlayerOrders()) {
        SCOPED_TRACE(Describe(order));
        engine::Node* layer = engine::Node::Create("HintPanel");
        auto* host = layer->AddComponent<HintPanel>();
        engine::Node* bg = engine::Node::Create("Bg", layer);
        host->bg = bg;
        host->selectCountryParent = engine::Node::Create("SelectCountryParent", layer);
        engine::Node::Create("MallBox", bg); // the shop, which the advert was watched from
        Frames(0.1);
        for (Act act : order) {
            Do(act);
        }
        // The shop closed by now or by one more back press; then the race starts.
        if (host->TopmostPopup() != nullptr) {
            Do(Act::Back);
        }
        engine::DestroyImmediate(layer);
        engine::Node* hud = engine::Node::Create("RaceCanvas");
        hud->AddComponent<engine::RectTransform>();
        auto* race = hud->AddComponent<RacePause>();
        Frames(0.5);
        EXPECT_FALSE(race->panelOpen());
        EXPECT_FALSE(engine.pauses().paused());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "the race is not frozen at the start line";
        engine::DestroyImmediate(hud);
        Frames(0.1);
    }
}

TEST_F(PauseFlowTest, BackClosesTheTopmostPopupThroughItsCloseButtonThenAsksToQuit) {
    engine::Node* layer = engine::Node::Create("HintPanel");
    auto* host = layer->AddComponent<HintPanel>();
    engine::Node* bg = engine::Node::Create("Bg", layer);
    host->bg = bg;
    host->selectCountryParent = engine::Node::Create("SelectCountryParent", layer);
    engine::Node* shop = engine::Node::Create("MallBox", bg);
    engine::Node* confirm = engine::Node::Create("BuySkinBox", bg);
    int closedByButton = 0;
    engine::Node* close = engine::Node::Create("BtnClose", confirm);
    close->AddComponent<engine::Button>()->AddListener([&closedByButton, confirm] {
        ++closedByButton;
        engine::Destroy(confirm);
    });
    Frames(0.1);
    Do(Act::Back);
    EXPECT_EQ(closedByButton, 1) << "the later pop-up, through its own close path";
    EXPECT_EQ(host->TopmostPopup(), shop);
    Do(Act::Back);
    EXPECT_EQ(host->TopmostPopup(), nullptr) << "one without a close button goes as a press on bg takes it";
    // The bare screen: without the main screen itself the key does nothing more.
    Do(Act::Back);
    EXPECT_EQ(host->TopmostPopup(), nullptr);
    // The quit box: the back key closes it as No does; Yes quits.
    ASSERT_NE(host->ShowQuitBox(), nullptr);
    Frames(0.1);
    Do(Act::Back);
    EXPECT_EQ(host->TopmostPopup(), nullptr);
    EXPECT_FALSE(engine.quitRequested());
    engine::Node* box = host->ShowQuitBox();
    box->Find("Card/BtnYes")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(engine.quitRequested());
}

// In a race the back key goes to the pop-up over it first, latest first, each through its own close
// path; only the bare race pauses. A result box is the race's end: the key leaves it and pauses nothing.
TEST_F(PauseFlowTest, InARaceTheBackKeyClosesThePopUpsBeforeItPauses) {
    engine::Node* hud = engine::Node::Create("RaceCanvas");
    hud->AddComponent<engine::RectTransform>();
    auto* race = hud->AddComponent<RacePause>();
    std::vector<std::string> closed;
    // A pop-up as the HUD opens it, with the button its own close path goes through (none: destroyed).
    const auto popup = [&](const char* name, const char* closeButton) {
        engine::Node* box = engine::Node::Create(name, hud);
        box->AddComponent<RacePopup>();
        engine::Node* card = engine::Node::Create("Card", box);
        card->AddComponent<engine::Button>(); // the card's own button is not a close path
        if (closeButton != nullptr) {
            engine::Node* b = engine::Node::Create(closeButton, card);
            b->AddComponent<engine::Button>()->AddListener([&closed, box, name] {
                closed.emplace_back(name);
                engine::Destroy(box);
            });
        }
        return box;
    };
    engine::Node* recover = popup("RecoverBox", "BtnExit");
    engine::Node* gift = popup("PlayGiftPanel", "BtnClose");
    engine::Node* reward = popup("GetItemPanel", nullptr);
    Frames(0.1);
    const std::vector<std::pair<engine::Node*, std::vector<std::string>>> steps = {
        {reward, {}}, {gift, {"PlayGiftPanel"}}, {recover, {"PlayGiftPanel", "RecoverBox"}}};
    for (const auto& [gone, expected] : steps) {
        const engine::Handle<engine::Node> watched(gone);
        Do(Act::Back);
        EXPECT_FALSE(watched) << "the latest pop-up is closed";
        EXPECT_EQ(closed, expected);
        EXPECT_FALSE(race->panelOpen());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "closing a pop-up pauses nothing";
    }
    Do(Act::Back);
    EXPECT_TRUE(race->panelOpen()) << "the bare race pauses";
    // Over the pause panel the key resumes, even with a pop-up still open under it.
    engine::Node* late = popup("PlayGiftPanel", "BtnClose");
    Do(Act::Back);
    EXPECT_TRUE(race->countingDown());
    Do(Act::Back);
    EXPECT_TRUE(race->countingDown()) << "the countdown is not a pop-up";
    Frames(3.2);
    EXPECT_FALSE(engine.pauses().paused());
    engine::DestroyImmediate(late);

    engine::Node* result = engine::Node::Create("SuccessBoxPanel", hud);
    result->AddComponent<ResultBoxBase>();
    result->AddComponent<RacePopup>();
    engine::Node* vote = popup("VoteBoxPanel", "BtnClose");
    Frames(0.1);
    const engine::Handle<engine::Node> voteWatched(vote);
    Do(Act::Back);
    EXPECT_FALSE(voteWatched) << "the vote box over the result box closes";
    Do(Act::Back);
    EXPECT_NE(hud->Find("SuccessBoxPanel"), nullptr) << "the result box stays";
    EXPECT_FALSE(race->panelOpen());
    EXPECT_FALSE(engine.pauses().paused());
}

} // namespace

TEST_F(PauseFlowTest, AnInterruptedRaceSaysTapToContinueAndATapBesideTheCardGoesOn) {
    engine::Node* hud = engine::Node::Create("RaceCanvas");
    hud->AddComponent<engine::RectTransform>();
    auto* race = hud->AddComponent<RacePause>();
    Frames(0.1);
    const auto hint = [&] {
        engine::Node* panel = race->node().Find("PausePanel");
        return panel != nullptr && panel->GetComponent<PausePanel>()->showsTapToContinue();
    };
    const auto backdrop = [&] {
        engine::Node* dim = race->node().Find("PausePanel/Backdrop");
        return dim != nullptr ? dim->GetComponent<engine::Button>() : nullptr;
    };

    // The player's own pause: no hint, and the dim around the card takes a press without acting.
    Do(Act::Back);
    ASSERT_TRUE(race->panelOpen());
    EXPECT_FALSE(hint());
    EXPECT_EQ(backdrop(), nullptr);
    // The tab hidden over it: now it says how to go on.
    Do(Act::FocusLost);
    Do(Act::FocusBack);
    EXPECT_TRUE(hint());
    Resume(race);
    EXPECT_FALSE(engine.pauses().paused());

    // Interrupted while racing: the hint, and a tap on the dim counts down and goes on.
    Do(Act::FocusLost);
    Do(Act::FocusBack);
    ASSERT_TRUE(race->panelOpen());
    EXPECT_TRUE(hint());
    ASSERT_NE(backdrop(), nullptr);
    backdrop()->onClick.Invoke();
    Frames(0.1);
    EXPECT_FALSE(race->panelOpen());
    EXPECT_TRUE(race->countingDown());
    Frames(3.2);
    EXPECT_FALSE(engine.pauses().paused());
    engine::DestroyImmediate(hud);
}
