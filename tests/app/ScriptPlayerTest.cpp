// The scripted player on a small screen of buttons: taps go through the event system, a press waits
// for its element to come to rest, and every step that cannot be done fails with the texts on screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/PlayScript.h"
#include "app/ScriptPlayer.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Input;
using engine::Key;
using State = ScriptPlayer::State;

// Stands in for the running game: it takes the player's screenshot and quit requests and only
// records them, so a test can read afterwards what the script asked for.
class RecordingHost : public ScriptPlayer::Host {
public:
    // The path is recorded even when the shot is refused, so shots counts attempts, not successes.
    // The error text is written only on refusal, and the player is expected to repeat it in its
    // own failure line.
    bool Screenshot(const std::string& path, std::string* error) override {
        shots.push_back(path);
        if (!canShoot) {
            *error = "a screenshot needs a window; this run is headless";
        }
        return canShoot;
    }
    void Quit() override { ++quits; }

    bool canShoot = true;
    std::vector<std::string> shots;
    int quits = 0;
};

// Records what the input looked like in each frame.
class InputWatcher : public engine::Component {
public:
    // Only the edges of a press are recorded, with x cut to a whole pixel. A drag therefore leaves
    // one "down" and one "up", and y never appears in the events.
    void Update() override {
        const glm::vec3 p = Input::mousePosition();
        if (Input::GetMouseButtonDown(0)) {
            events.push_back("down " + std::to_string(static_cast<int>(p.x)));
        }
        if (Input::GetMouseButtonUp(0)) {
            events.push_back("up " + std::to_string(static_cast<int>(p.x)));
        }
        if (Input::GetKeyDown(Key::Escape)) {
            events.push_back("escape");
        }
    }
    std::vector<std::string> events;
};

class ScriptPlayerTest : public ::testing::Test {
protected:
    ScriptPlayerTest() {
        // At 540 × 960 the centre is x 270. With the canvas scaled by 0.5, one canvas unit is half
        // a pixel, so the canvas measures 1080 × 1920 units.
        engine::Screen::SetSize(540, 960);
        canvasNode = engine::Node::Create("Canvas");
        canvasNode->AddComponent<engine::Canvas>()->SetScaleFactor(0.5f);
        engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        watcher = engine::Node::Create("Watcher")->AddComponent<InputWatcher>();
    }

    engine::Button* MakeButton(const std::string& name, const std::string& label, glm::vec2 at) {
        engine::RectTransform* rt = Element(name, at, {300, 100});
        rt->node().AddComponent<engine::Image>();
        auto* button = rt->node().AddComponent<engine::Button>();
        engine::RectTransform* text = Element("Label", {0, 0}, {300, 100}, &rt->node());
        // The label covers the whole button, so it must not take touches itself; the hit then
        // belongs to the button's own image.
        text->node().AddComponent<engine::Text>(label)->raycastTarget = false;
        // Clicks are recorded by node name, not by label, so a test can tell which element was
        // really hit. The name is captured by copy because the listener outlives this call.
        button->AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    engine::RectTransform* Element(const std::string& name, glm::vec2 at, glm::vec2 size,
                                   engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::Create(name, parent != nullptr ? parent : canvasNode);
        auto* rt = n->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    }

    // Plays the script a frame at a time until it ends (at most `frames` frames).
    State Play(const std::string& script, int frames = 3000) {
        std::string error;
        auto steps = ParsePlayScript(script, &error);
        EXPECT_TRUE(steps) << error;
        // A script that does not parse has already failed the test above; an empty one is played
        // in its place so that nothing dereferences the missing steps.
        ScriptPlayer player(steps ? *steps : std::vector<ScriptStep>{}, engine, host);
        // 3000 frames of 1/60 s are 50 seconds of game time. A script still going by then comes
        // back as Running, which matches neither Finished nor Failed.
        for (int i = 0; i < frames && player.state() == State::Running; ++i) {
            if (beforeFrame) {
                beforeFrame(i);
            }
            // The engine steps first, so the player judges a completed frame, and input it makes
            // afterwards can be seen by components only from the next step on.
            engine.Step(1.0 / 60.0);
            player.AfterFrame();
        }
        exitCode = player.exitCode();
        return player.state();
    }
    bool Logged(engine::LogLevel level, const std::string& text) const { return log.Contains(level, text); }

    // Declared before the engine, so the capture is in place while the engine is built and is
    // still there when it is destroyed.
    engine::LogCapture log;
    engine::Engine engine;
    engine::Node* canvasNode = nullptr;
    InputWatcher* watcher = nullptr;
    RecordingHost host;
    std::vector<std::string> clicks;
    // Called with the zero-based frame number before each step. It stays set for later calls of
    // Play in the same test.
    std::function<void(int)> beforeFrame;
    int exitCode = -1;
};

TEST_F(ScriptPlayerTest, TapsTheTopmostElementShowingTheTextThroughTheEventSystem) {
    MakeButton("BtnShop", "Shop", {0, 200});
    MakeButton("BtnGift", "Gifts", {0, -200});
    EXPECT_EQ(Play("press Shop\npress @BtnGift\nexpect Gifts\n"), State::Finished);
    EXPECT_EQ(exitCode, 0);
    // The first press goes by the visible text, the second by the node name after "@"; both must
    // arrive as ordinary button clicks, in script order.
    EXPECT_EQ(clicks, (std::vector<std::string>{"BtnShop", "BtnGift"}));
    // The shop sits 200 units above the centre of a canvas scaled by a half: 100 pixels up.
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"down 270", "up 270", "down 270", "up 270"}));
    bool pathLogged = false;
    for (const auto& line : log.Formatted()) {
        // The match at position 4 skips the level prefix, such as "[I] ", and so pins the message
        // to the start of the line. The end of the line must be the path of the element that was
        // hit.
        pathLogged = pathLogged ||
                     (line.find("script 1: press \"Shop\" -> ") == 4 && line.ends_with("Canvas/BtnShop"));
    }
    EXPECT_TRUE(pathLogged);
    EXPECT_EQ(host.quits, 1); // the end of the script ends the game
}

TEST_F(ScriptPlayerTest, AStepThatCannotBeDoneFailsWithTheStepAndTheTextsOnScreen) {
    MakeButton("BtnShop", "Shop", {0, 200});
    MakeButton("BtnGift", "Gifts", {0, -200});
    // An invisible catcher over the gifts: its label is seen but a touch lands on the catcher.
    engine::RectTransform* catcher = Element("Catcher", {0, -200}, {400, 200});
    // Zero alpha hides the image but leaves it a touch target. At 400 × 200 around y -200 it
    // covers the gifts button fully and ends at y -100, clear of the shop, which begins at y 150.
    catcher->node().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    struct Case {
        const char* script;
        const char* error;
    };
    // Each error is a fragment to be found within a line. Those that end early stop before a part
    // that is not pinned here, such as a position or the catcher's path.
    const Case cases[] = {
        {"wait 0.1\npress Shopping",
         "script 2: press \"Shopping\" failed: nothing on screen shows \"Shopping\""},
        {"press Gifts", "script 1: press \"Gifts\" failed: "},
        {"press Gifts", "Canvas/BtnGift shows \"Gifts\" but a touch at its centre lands on "},
        {"waitfor Wheel 0.5",
         "script 1: waitfor \"Wheel\" 0.5 failed: nothing showed \"Wheel\" within 0.5 s"},
        {"expect Wheel", "script 1: expect \"Wheel\" failed: nothing on screen shows \"Wheel\""},
        {"expectnot Shop", "script 1: expectnot \"Shop\" failed: \"Shop\" is on screen at "},
        {"press @BtnWheel",
         "script 1: press @BtnWheel failed: no element named BtnWheel can be reached on screen"},
    };
    for (const Case& c : cases) {
        // Without this, a line left by an earlier case could satisfy a later one.
        log.Clear();
        EXPECT_EQ(Play(c.script), State::Failed) << c.script;
        EXPECT_EQ(exitCode, ScriptPlayer::kFailedStatus);
        bool found = false;
        bool texts = false;
        for (const auto& line : log.Formatted()) {
            found = found || line.find(c.error) != std::string::npos;
            // "Gifts" is listed although the catcher lies over it: the list holds the texts shown,
            // not the ones that can be touched.
            texts = texts || line.ends_with("on screen: \"Shop\", \"Gifts\"");
        }
        EXPECT_TRUE(found) << c.script;
        EXPECT_TRUE(texts) << c.script;
    }
    EXPECT_TRUE(clicks.empty());
    // Once the catcher is gone the same press lands.
    catcher->node().SetActive(false);
    EXPECT_EQ(Play("press Gifts"), State::Finished);
    EXPECT_EQ(clicks, (std::vector<std::string>{"BtnGift"}));
}

TEST_F(ScriptPlayerTest, APressWaitsForItsElementToComeToRest) {
    engine::Button* button = MakeButton("BtnSpin", "Spin", {0, -600});
    // Hidden at first, so the press has to wait for the element to exist on screen before it can
    // wait for it to stop.
    button->node().SetActive(false);
    // It appears after a few frames and slides up to its place over ten more.
    beforeFrame = [button](int frame) {
        if (frame == 5) {
            button->node().SetActive(true);
        }
        // Frame 5 puts it at -540 and each frame adds 60 units (30 pixels), until frame 14 gives
        // -600 + 10 * 60 = 0. From then on it rests at the centre.
        if (frame >= 5 && frame < 15) {
            button->node().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
                {0, -600 + (frame - 4) * 60});
        }
    };
    EXPECT_EQ(Play("press Spin"), State::Finished);
    EXPECT_EQ(clicks, (std::vector<std::string>{"BtnSpin"}));
    ASSERT_FALSE(watcher->events.empty());
    // The slide is purely vertical, so x is 270 at whatever moment the press comes.
    EXPECT_EQ(watcher->events.front(), "down 270");
}

TEST_F(ScriptPlayerTest, DragsAFingerFromTheCentreAndPressesKeys) {
    EXPECT_EQ(Play("drag 200 0.5\nkey Escape\nwait 0.25\n"), State::Finished);
    // 200 canvas units at half scale: 100 pixels right of the centre.
    EXPECT_EQ(watcher->events, (std::vector<std::string>{"down 270", "up 370", "escape"}));
}

TEST_F(ScriptPlayerTest, AScreenshotTheGameCannotTakeFailsTheScript) {
    EXPECT_EQ(Play("screenshot shot.png\n"), State::Finished);
    EXPECT_EQ(host.shots, (std::vector<std::string>{"shot.png"}));
    host.canShoot = false;
    // The refused screenshot ends the script as Failed; the quit after it must not turn that into
    // Finished.
    EXPECT_EQ(Play("screenshot shot.png\nquit\n"), State::Failed);
    EXPECT_TRUE(
        Logged(engine::LogLevel::Error,
               "script 1: screenshot shot.png failed: a screenshot needs a window; this run is headless"));
}

TEST_F(ScriptPlayerTest, QuitEndsTheScriptAndAGameThatEndsEarlyFailsIt) {
    // If the wait ran after the quit, its 100 seconds would need 6000 frames and Play would give
    // up at 3000 with Running.
    EXPECT_EQ(Play("quit\nwait 100\n"), State::Finished);
    EXPECT_EQ(host.quits, 1);

    auto steps = ParsePlayScript("wait 100\n", nullptr);
    // Driven by hand because Play never calls GameEnded. One frame passes, 1/60 s of the 100 s
    // wait, so the step is surely unfinished when the game ends.
    ScriptPlayer player(*steps, engine, host);
    engine.Step(1.0 / 60.0);
    player.AfterFrame();
    player.GameEnded();
    EXPECT_EQ(player.state(), State::Failed);
    EXPECT_TRUE(Logged(engine::LogLevel::Error,
                       "script 1: wait 100 failed: the game ended before this step was done"));
}

} // namespace
