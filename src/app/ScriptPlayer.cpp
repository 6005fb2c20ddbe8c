/*
 * Carries out a parsed list of steps against the running game, one small state machine moved on
 * once per drawn frame. AfterFrame hands the current step to Advance, which either completes it,
 * leaves it for a later frame, or ends the run. Steps that need several frames keep their progress
 * in phase_, stepStart_ and the last seen box, which are reset before the next step starts. Screen
 * lookups go through a UiQuery, input goes into the engine's queue, and the outcome is left in
 * state_.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiQuery.h"

using engine::Input;
using engine::UiQuery;
using Kind = ScriptStep::Kind;

// Climbs from the node towards the root, so a label inside a button yields the button. Disabled or
// inactive components are skipped. A control that is not interactable does not count even if it
// also implements a pointer handler, because the handler test is the else branch; the search then
// goes on with the other components and the parents.
engine::Node* ScriptPlayer::PressableElement(engine::Node* node) {
    for (engine::Node* n = node; n != nullptr; n = n->parent()) {
        for (engine::Component* c : n->GetComponents<engine::Component>()) {
            if (!c->isActiveAndEnabled()) {
                continue;
            }
            if (auto* s = dynamic_cast<engine::Selectable*>(c)) {
                if (s->IsInteractable()) {
                    return n;
                }
            } else if (dynamic_cast<engine::IPointerClickHandler*>(c) != nullptr ||
                       dynamic_cast<engine::IPointerDownHandler*>(c) != nullptr) {
                return n;
            }
        }
    }
    return nullptr;
}

std::vector<engine::Node*> ScriptPlayer::PressableElements(const UiQuery& ui) {
    // Comparing with the node itself keeps a button but drops the label inside it, whose press
    // belongs to the button.
    return ui.ReachableWhere([](engine::Node& n) { return PressableElement(&n) == &n; });
}

namespace {

// In double quotes as a script writes it: a line break as \n, a quote as \".
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '\n') {
            // Backslashes are escaped below as well, so a text holding a real backslash followed
            // by n stays distinct from one with a line break.
            out += "\\n";
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The step as the log tells it: a text step with its text in quotes, the others as written.
std::string Describe(const ScriptStep& step) {
    switch (step.kind) {
    case Kind::WaitFor:
        // The time is written only when it differs from the default: 5 seconds gives waitfor
        // "Shop" 5, and 20 gives waitfor "Shop".
        return "waitfor " + Quote(step.text) +
               (step.seconds != ScriptStep::kDefaultWaitFor ? fmt::format(" {:g}", step.seconds) : "");
    case Kind::Press:
        return (step.quick ? "tap " : "press ") + Quote(step.text);
    case Kind::PressNamed:
        return (step.quick ? "tap @" : "press @") + step.text;
    case Kind::Expect:
        return "expect " + Quote(step.text);
    case Kind::ExpectNot:
        return "expectnot " + Quote(step.text);
    default:
        return step.source;
    }
}

} // namespace

// The engine and the host are kept as references, so both must outlive the player.
ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine, Host& host)
    : steps_(std::move(steps)), engine_(engine), host_(host) {}

void ScriptPlayer::AfterFrame() {
    const double now = engine::Time::UnscaledTime();
    // The first step's clock starts at the first drawn frame, so loading time before it is not
    // counted.
    if (!started_) {
        started_ = true;
        stepStart_ = now;
    }
    // Several steps can complete in one frame: three expects in a row look at the same frame. A
    // step that returns false ends this frame's work, whether it is waiting or has failed.
    while (state_ == State::Running && index_ < steps_.size()) {
        if (!Advance(steps_[index_], now)) {
            return;
        }
        ++index_;
        phase_ = 0;
        haveLastBox_ = false;
        // The next step counts from this frame, not from the planned end: a wait of 1 s noticed at
        // 1.02 s moves what follows by 0.02 s.
        stepStart_ = now;
    }
    // Still running here means the list is used up, at once for an empty script. After a finish or
    // failure this test keeps later frames from logging and quitting again.
    if (state_ == State::Running) {
        state_ = State::Finished;
        engine::Log::Info("script: all " + std::to_string(steps_.size()) + " steps done");
        host_.Quit();
    }
}

void ScriptPlayer::GameEnded() {
    // An end the script itself brought about is ignored, since state_ has already left Running by
    // then.
    if (state_ != State::Running || index_ >= steps_.size()) {
        return;
    }
    const ScriptStep& step = steps_[index_];
    engine::Log::Error("script " + std::to_string(step.line) + ": " + Describe(step) +
                       " failed: the game ended before this step was done");
    state_ = State::Failed;
}

bool ScriptPlayer::Advance(const ScriptStep& step, double now) {
    const double elapsed = now - stepStart_;
    switch (step.kind) {
    case Kind::Wait:
        if (phase_ == 0) {
            Log(step);
            phase_ = 1;
        }
        return elapsed >= step.seconds;
    case Kind::WaitFor: {
        const UiQuery ui(engine_);
        const auto shown = ui.TextsShowing(step.text);
        // The text is looked for before the time limit is tested, so one that first shows in a
        // frame past the limit still counts.
        if (!shown.empty()) {
            Log(step, UiQuery::PathOf(*shown.front()->node));
            return true;
        }
        if (elapsed > step.seconds) {
            Fail(step,
                 "nothing showed " + Quote(step.text) + " within " + fmt::format("{:g}", step.seconds) + " s",
                 ui);
        }
        return false;
    }
    case Kind::Expect:
    case Kind::ExpectNot: {
        const UiQuery ui(engine_);
        const auto shown = ui.TextsShowing(step.text);
        if (step.kind == Kind::Expect && shown.empty()) {
            Fail(step, "nothing on screen shows " + Quote(step.text), ui);
        } else if (step.kind == Kind::ExpectNot && !shown.empty()) {
            Fail(step, Quote(step.text) + " is on screen at " + UiQuery::PathOf(*shown.front()->node), ui);
        } else {
            Log(step, shown.empty() ? std::string("not on screen") : UiQuery::PathOf(*shown.front()->node));
        }
        // Fail has changed state_ by now, so a failed check returns false and the step is not
        // passed. There is no waiting: the check is made once, on the current frame.
        return state_ == State::Running;
    }
    case Kind::Press:
    case Kind::PressNamed: {
        const UiQuery ui(engine_);
        return Press(step, ui, now);
    }
    case Kind::Drag: {
        if (phase_ == 0) {
            at_ = {static_cast<float>(engine::Screen::Width()) / 2,
                   static_cast<float>(engine::Screen::Height()) / 2};
            const auto canvases = engine::Canvas::RootCanvases(engine_);
            // DX is in canvas units while the pointer moves in pixels; without a root canvas one
            // unit counts as one pixel.
            pixelsPerUnit_ = canvases.empty() ? 1.0f : canvases.front()->scaleFactor();
            Input::PushPointerDown(at_.x, at_.y);
            Log(step);
            phase_ = 1;
            return false;
        }
        if (phase_ == 1) {
            // The position follows elapsed time, not the frame count, and is capped at the end
            // point. With DX 100, a scale of 2 and 0.5 s, the finger is 100 pixels from the start
            // after 0.25 s and stops at 200.
            const double t = std::min(1.0, elapsed / step.seconds);
            const float x = at_.x + step.dx * pixelsPerUnit_ * static_cast<float>(t);
            Input::PushPointerMove(x, at_.y);
            if (t >= 1.0) {
                Input::PushPointerUp(x, at_.y);
                phase_ = 2;
            }
            return false;
        }
        // Reached a frame after the release was queued, so the next step sees the screen with the
        // release already handled.
        return true;
    }
    case Kind::Key:
        // Down, up and done fall on three successive frames, so the game sees the key held for a
        // frame.
        if (phase_ == 0) {
            Input::PushKeyDown(step.key);
            Log(step);
            phase_ = 1;
            return false;
        }
        if (phase_ == 1) {
            Input::PushKeyUp(step.key);
            phase_ = 2;
            return false;
        }
        return true;
    case Kind::Screenshot: {
        std::string error;
        if (!host_.Screenshot(step.text, &error)) {
            Fail(step, error, UiQuery(engine_));
            return false;
        }
        Log(step);
        return true;
    }
    case Kind::Quit:
        Log(step);
        // Set before Quit, so that a GameEnded call that follows is not taken for a failure. Steps
        // after this one are not run.
        state_ = State::Finished;
        host_.Quit();
        return false;
    }
    return true;
}

engine::Node* ScriptPlayer::PressTarget(const ScriptStep& step, const UiQuery& ui, std::string* why) const {
    if (step.kind == Kind::PressNamed) {
        const auto named = ui.ReachableNamed(step.text);
        if (named.empty()) {
            *why = "no element named " + step.text + " can be reached on screen";
            return nullptr;
        }
        // When several reachable elements share the name, the first one is taken.
        return named.front();
    }
    const auto shown = ui.TextsShowing(step.text);
    if (shown.empty()) {
        *why = "nothing on screen shows " + Quote(step.text);
        return nullptr;
    }
    // The topmost of the pressable elements showing the text.
    engine::Node* best = nullptr;
    int bestIndex = -1;
    engine::Node* covered = nullptr;
    engine::Node* cover = nullptr;
    for (const UiQuery::Shown* s : shown) {
        engine::Node* element = PressableElement(s->node);
        if (element == nullptr) {
            continue;
        }
        // A covered or unreachable element is remembered just for the failure message; cover stays
        // null when nothing lies over it and it still cannot be reached.
        if (engine::Node* over = ui.CoveringAt(*element); over != nullptr || !ui.Reachable(*element)) {
            covered = element;
            cover = over;
            continue;
        }
        // A higher draw index lies on top: of matches at 4 and 9, the one at 9 is pressed. On a
        // tie the earlier match stays.
        if (s->drawIndex > bestIndex) {
            best = element;
            bestIndex = s->drawIndex;
        }
    }
    if (best == nullptr) {
        if (covered != nullptr) {
            *why = UiQuery::PathOf(*covered) + " shows " + Quote(step.text) +
                   " but a touch at its centre lands on " +
                   (cover != nullptr ? UiQuery::PathOf(*cover) : std::string("nothing"));
        } else {
            *why = Quote(step.text) + " is on screen but nothing there can be pressed";
        }
    }
    return best;
}

// Phase 0 looks for a resting target and presses it, phase 1 releases, and phase 2 ends the step a
// frame later, once the release has been handled. The release uses the stored point, even if the
// element has moved since.
bool ScriptPlayer::Press(const ScriptStep& step, const UiQuery& ui, double now) {
    if (phase_ == 1) {
        Input::PushPointerUp(at_.x, at_.y);
        phase_ = 2;
        return false;
    }
    if (phase_ == 2) {
        return true;
    }
    std::string why;
    engine::Node* target = PressTarget(step, ui, &why);
    if (target != nullptr) {
        const engine::Rect box = UiQuery::ScreenBox(*target);
        // Pressed once it stands still: the same place as the frame before.
        if (haveLastBox_ && box == lastBox_) {
            at_ = box.center();
            Input::PushPointerDown(at_.x, at_.y);
            if (step.quick) {
                // Let go before the next frame: the game sees the press and the release together.
                Input::PushPointerUp(at_.x, at_.y);
            }
            Log(step, UiQuery::PathOf(*target));
            // A quick tap has already queued its release, so it skips phase 1; otherwise a second
            // release would follow.
            phase_ = step.quick ? 2 : 1;
            return false;
        }
        lastBox_ = box;
        haveLastBox_ = true;
    } else {
        // Forgetting the box makes an element that vanished and came back prove again, over two
        // frames, that it stands still.
        haveLastBox_ = false;
    }
    // Tested after the attempt, so a target that is at rest is pressed even when the limit has
    // just passed. The reason in why is empty when a target was found, hence the separate message.
    if (now - stepStart_ > kPressSeconds) {
        Fail(step, target != nullptr ? UiQuery::PathOf(*target) + " did not come to rest" : why, ui);
    }
    return false;
}

void ScriptPlayer::Fail(const ScriptStep& step, const std::string& why, const UiQuery& ui) {
    std::string texts;
    for (const UiQuery::Shown& s : ui.texts()) {
        texts += (texts.empty() ? "" : ", ") + Quote(s.label);
    }
    engine::Log::Error("script " + std::to_string(step.line) + ": " + Describe(step) + " failed: " + why);
    engine::Log::Error("script " + std::to_string(step.line) +
                       ": on screen: " + (texts.empty() ? std::string("no text") : texts));
    // The elements a press reaches, by name, for a script that needs a button without a text.
    std::string names;
    for (engine::Node* n : PressableElements(ui)) {
        names += (names.empty() ? "@" : ", @") + n->name();
    }
    engine::Log::Error("script " + std::to_string(step.line) +
                       ": pressable: " + (names.empty() ? std::string("nothing") : names));
    // The state changes before Quit for the same reason as in the quit step, and index_ stays on
    // the failed step.
    state_ = State::Failed;
    host_.Quit();
}

void ScriptPlayer::Log(const ScriptStep& step, const std::string& tail) const {
    std::string line = "script " + std::to_string(step.line) + ": " + Describe(step);
    if (!tail.empty()) {
        line += " -> " + tail;
    }
    engine::Log::Info(line);
}
