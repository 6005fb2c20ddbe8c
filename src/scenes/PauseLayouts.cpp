/*
 * Builds the pause panel, the countdown and the quit box as templates, each on a root node it is
 * handed. The two boxes share Card for their frame and Bound for their buttons, which call back
 * into the box's component; the countdown instead receives a function that draws one digit. The
 * gallery entries at the end set up a race or the main screen and then open these pieces through
 * RacePause and HintPanel.
 */
#include "scenes/PauseLayouts.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "race/Autopilot.h"
#include "sound/BtnClickAudio.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "scenes/SettingTemplates.h"
#include "ui/common/Gallery.h"
#include "ui/common/UiKit.h"
#include "ui/panels/HintPanel.h"
#include "ui/panels/quit/QuitBox.h"
#include "ui/race/RacePause.h"

using Style = uikit::ButtonStyle;

namespace {

// A button bound to one handler of its box (held weakly), named for scripts and the back key.
template <class T>
engine::Button* Bound(engine::Button* button, const char* name, T* owner, void (T::*handler)()) {
    button->node().SetName(name);
    // A press that comes after the box has been destroyed finds an empty handle and does nothing.
    button->AddListener([h = engine::Handle<T>(owner), handler] {
        if (T* o = h.Get()) {
            (o->*handler)();
        }
    });
    return button;
}

// The card over a dim that takes the presses; the card pops in (unscaled: the game stands still).
engine::Node* Card(engine::Node& root, glm::vec2 size, int titleWord, bool dim) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    // Without a dim the backdrop stays null, and PopIn is given that null.
    engine::Image* backdrop = dim ? uikit::Backdrop(&root) : nullptr;
    engine::Image* card = uikit::Panel(&root, size, titleWord);
    card->node().SetName("Card");
    // This button has no listener, so a press on the card beside its real buttons sets nothing
    // off.
    card->node().AddComponent<engine::Button>();
    uikit::PopIn(&card->node(), backdrop);
    return &card->node();
}

// The race a moment after it starts, on level 4 with the autopilot, for the gallery.
void RaceRunning() {
    if (UserManager* hub = UserManager::Ins) {
        // Clear comes first so that it cannot undo the level chosen here. The autopilot is not
        // added here but by PauseRaceSoon.
        hub->Clear();
        hub->curLevelID = 4;
    }
}

void PauseRaceSoon(bool resume) {
    if (UserManager* hub = UserManager::Ins) {
        // The player and the pause screen are looked up when the delay ends, not when it is set,
        // so the race may still be unbuilt at the time of this call.
        hub->Invoke("GalleryPause", 1.5f, [resume] {
            // A player that already has an autopilot keeps it, so two never steer the same ball.
            if (GameMgr::Ins && GameMgr::Ins->player &&
                GameMgr::Ins->player->node().GetComponent<Autopilot>() == nullptr) {
                GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
            }
            if (auto* pause = engine::FindObjectOfType<RacePause>()) {
                pause->Pause();
                // Resuming straight after the pause is what brings up the countdown for its
                // picture.
                if (resume) {
                    pause->Resume();
                }
            }
        });
    }
}

} // namespace

void BuildPausePanel(engine::Node& root) {
    auto* panel = root.AddComponent<PausePanel>();
    engine::Node* card = Card(root, {920, 860}, RacePause::kPausedWordId, true);

    panel->musicSwitch = SettingSwitch(*SettingRow(*card, "Music", 190, 24));
    panel->effectSwitch = SettingSwitch(*SettingRow(*card, "Sound", 60, 25));

    // Offsets run from the card's middle. The card is 860 high, so its lower edge is at -430;
    // Home, at -300 and 130 high, ends at -365 and leaves 65 below it.
    engine::Button* resume =
        Bound(uikit::MakeButton(card, Style::Primary, RacePause::kResumeWordId, {600, 150}, {0, -130}),
              "BtnResume", panel, &PausePanel::OnResumeBtn);
    resume->node().AddComponent<BtnClickAudio>();
    Bound(uikit::MakeButton(card, Style::Secondary, RacePause::kHomeWordId, {440, 130}, {0, -300}), "BtnHome",
          panel, &PausePanel::OnHomeBtn);
}

void BuildPauseCountdown(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* view = root.AddComponent<PauseCountdown>();
    // The big sunshine digit in the middle of the frozen race, popping in at each second.
    view->showDigit = [](engine::Node& at, int digit) {
        // The old digit is removed at once, not at the end of the frame, so two digits never show
        // together and Find cannot meet the previous one next time.
        if (engine::Node* old = at.Find("Digit")) {
            engine::DestroyImmediate(old);
        }
        engine::RectTransform* rt = uikit::Element(&at, "Digit", {600, 520}, {0, 120});
        uikit::TextStyle style = uikit::style::Number(420, uikit::colour::kNavy);
        style.outlineWidth = 14.0f;
        engine::Text* t = uikit::CentredLabel(&rt->node(), 0, style, std::to_string(digit));
        // Set on the finished label, since it replaces the colour that came with the style.
        t->color = uikit::colour::Hex(uikit::colour::kSun);
        uikit::PopIn(&rt->node(), nullptr);
    };
}

void BuildQuitBox(engine::Node& root) {
    auto* box = root.AddComponent<QuitBox>();
    // Made with 0 for the title word and without a dim of its own; the question below takes the
    // place of a title.
    engine::Node* card = Card(root, {860, 600}, 0, false);
    engine::RectTransform* question = uikit::Element(card, "Question", {740, 200}, {0, 110});
    uikit::TextStyle style = uikit::style::Body(uikit::colour::Hex(uikit::colour::kNavy));
    style.fontSize = 60;
    // A long translation of the question shrinks to stay within its 740 by 200 area.
    style.overflow = engine::TextOverflow::Shrink;
    uikit::CentredLabel(&question->node(), QuitBox::kQuestionWordId, style);
    // Yes and No are 320 wide and stand 190 either side of the middle, which leaves a gap of 60
    // between them.
    engine::Button* yes =
        Bound(uikit::MakeButton(card, Style::Secondary, QuitBox::kYesWordId, {320, 136}, {-190, -150}),
              "BtnYes", box, &QuitBox::OnYesBtn);
    yes->node().AddComponent<BtnClickAudio>();
    // The back key closes the box the way No does: No is its close button.
    engine::Button* no =
        Bound(uikit::MakeButton(card, Style::Primary, QuitBox::kNoWordId, {320, 136}, {190, -150}),
              "BtnClose", box, &QuitBox::OnNoBtn);
    no->node().AddComponent<BtnClickAudio>();
}

void RegisterPauseTemplates() {
    // The paths come from RacePause itself, so what it asks for and what is registered here stay
    // the same.
    engine::Templates::Register(RacePause::kPausePanelPath, BuildPausePanel);
    engine::Templates::Register(RacePause::kCountdownPath, BuildPauseCountdown);
    engine::Templates::Register("UI/Panel/QuitBox", BuildQuitBox);
    RegisterGalleryScreen({"PausePanel", "Game",
                           [] {
                               RaceRunning();
                               PauseRaceSoon(false);
                           },
                           3.0});
    RegisterGalleryScreen({"PauseCountdown", "Game",
                           [] {
                               RaceRunning();
                               PauseRaceSoon(true);
                           },
                           1.8});
    RegisterGalleryScreen({"QuitBox", "MainScene",
                           [] {
                               // Without a pop-up host in the scene the entry opens nothing.
                               if (auto* host = engine::FindObjectOfType<HintPanel>()) {
                                   host->ShowQuitBox();
                               }
                           },
                           0.5});
}
