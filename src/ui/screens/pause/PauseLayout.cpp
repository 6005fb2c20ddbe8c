/*
 * Builds the pause panel and the countdown as templates that RacePause instantiates by path. The
 * panel builder creates the controls and hands the switches and the hidden hint to PausePanel,
 * which gives them their behaviour. The countdown builder only installs a drawing callback, and
 * RacePause decides when a digit changes.
 */
#include "ui/screens/pause/PauseLayout.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sound/BtnClickAudio.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/Words.h"
#include "ui/screens/pause/PauseCountdown.h"
#include "ui/screens/pause/PausePanel.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/settings/SettingsLayout.h"

using Style = uikit::ButtonStyle;

// PausePanel is added first because the buttons bind to its methods. Its owner is still empty
// here: RacePause::Pause sets it once the template is instantiated, and until then Resume and Home
// have nothing to act on.
void BuildPausePanel(engine::Node& root) {
    auto* panel = root.AddComponent<PausePanel>();
    engine::Node* card =
        &uikit::Card(root,
                     {.size = {uikit::kPopupWidth, 860}, .title = RacePause::kPausedWordId, .dim = true})
             ->node();

    // The panel keeps both switches so that its Start can set them to the current sound state and
    // then listen to them.
    panel->musicSwitch = SettingSwitch(*SettingRow(*card, "Music", 190, uikit::kWordMusic));
    panel->effectSwitch = SettingSwitch(*SettingRow(*card, "Sound", 60, uikit::kWordSound));

    engine::Button* resume = uikit::Bind(uikit::MakeButton(card, {.style = Style::Primary,
                                                                  .word = RacePause::kResumeWordId,
                                                                  .size = {600, 150},
                                                                  .pos = {0, -130},
                                                                  .name = "BtnResume"}),
                                         panel, &PausePanel::OnResumeBtn, uikit::Click::Silent);
    resume->node().AddComponent<BtnClickAudio>();
    // The kit's click is silenced because RacePause::GoHome plays the click sound itself.
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Secondary,
                                         .word = RacePause::kHomeWordId,
                                         .size = {440, 130},
                                         .pos = {0, -300},
                                         .name = "BtnHome"}),
                panel, &PausePanel::OnHomeBtn, uikit::Click::Silent);

    // Under the card, for a race that was interrupted: a navy pill, so the words read over whatever
    // the frozen race shows there; it takes no press (the tap goes to the dim around the card).
    engine::RectTransform* hint = uikit::Element(&root, "TapToContinue", {760, 128}, {0, -560});
    engine::Image* pill = uikit::Picture(
        &hint->node(),
        {.name = "Pill", .sprite = "UI/Common/slider_track", .size = {760, 128}, .sliced = true});
    pill->color = uikit::colour::Hex(uikit::colour::kNavy, 0.85f);
    uikit::CentredLabel(&hint->node(), RacePause::kTapToContinueWordId,
                        uikit::style::Number(uikit::type::kTitle, uikit::colour::kNavy));
    panel->tapHint = &hint->node();
    // The hint has to start hidden: ShowTapToContinue returns at once when it is already active,
    // and the taps on the dim and the card would then never be connected.
    panel->tapHint.Get()->SetActive(false);
}

// The root is stretched so that the digit is placed relative to the whole parent area. The
// callback gets its node as an argument and captures nothing, so it holds no reference to this
// root.
void BuildPauseCountdown(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* view = root.AddComponent<PauseCountdown>();
    // The big sunshine digit in the middle of the frozen race, popping in at each second.
    view->showDigit = [](engine::Node& at, int digit) {
        if (engine::Node* old = at.Find("Digit")) {
            // The old digit is removed at once, not at a later clean-up, so two nodes named
            // "Digit" never stand side by side and the next Find cannot pick a stale one.
            engine::DestroyImmediate(old);
        }
        engine::RectTransform* rt = uikit::Element(&at, "Digit", {600, 520}, {0, 120});
        uikit::TextStyle style = uikit::style::Number(420, uikit::colour::kNavy);
        style.outlineWidth = 14.0f;
        // The digit is passed as ready text with word id 0, since it is a number and not an entry
        // of the word table. A fresh label for each digit also lets the pop-in play from its
        // beginning.
        engine::Text* t = uikit::CentredLabel(&rt->node(), 0, style, std::to_string(digit));
        t->color = uikit::colour::Hex(uikit::colour::kSun);
        uikit::PopIn(&rt->node(), nullptr);
    };
}

// This has to run before these templates are needed. RacePause checks that a path is registered,
// and for an unknown one it logs an error and goes on without the panel or the countdown.
void RegisterPauseTemplates() {
    engine::Templates::Register(RacePause::kPausePanelPath, BuildPausePanel);
    engine::Templates::Register(RacePause::kCountdownPath, BuildPauseCountdown);
}
