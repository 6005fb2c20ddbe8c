// The advert bands stay free: on each screen that shows the native slot (and on the race under the
// banner) no shown text and no element a touch reaches lies in the band, at both portrait sizes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/NativeContract.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiQuery.h"
#include "ui/common/AdvertBands.h"
#include "ui/screens/race/RaceScreenWorld.h"

namespace racescreen {
namespace {

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string Describe(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class AdvertBandsTest : public RaceScreenTest {
protected:
    // Every shown text and reachable button that lies in one of the bands, one line each.
    std::vector<std::string> InBands(glm::vec2 screen, bool native) {
        std::vector<engine::Rect> bands = {adbands::BannerRect(screen)};
        if (native) {
            bands.push_back(adbands::NativeRect(screen));
        }
        engine::Canvas::UpdateAllLayouts(world->engine());
        const engine::UiQuery ui(world->engine());
        std::vector<std::string> found;
        for (const engine::Rect& band : bands) {
            for (const auto& shown : ui.texts()) {
                if (Overlaps(shown.box, band)) {
                    found.push_back("text \"" + shown.label + "\" " + Describe(shown.box));
                }
            }
            for (engine::Node* n : ui.ReachableWhere(
                     [](engine::Node& node) { return node.GetComponent<engine::Button>() != nullptr; })) {
                const engine::Rect box = engine::UiQuery::ScreenBox(*n);
                // A backdrop over the whole screen (a press beside a pop-up) is no control in the band.
                const bool wholeScreen = box.width >= screen.x && box.height >= screen.y;
                if (!wholeScreen && Overlaps(box, band)) {
                    found.push_back("button " + engine::UiQuery::PathOf(*n) + " " + Describe(box));
                }
            }
        }
        return found;
    }
};

struct Case {
    const char* name;
    // The race's level, or 0 for the main screen.
    int level;
    std::function<void(UserManager&)> open;
    // Whether the screen shows the native slot (the banner is up on every one of them).
    bool native;
};

TEST_F(AdvertBandsTest, NoTextOrControlLiesInTheAdvertBands) {
    const std::vector<Case> cases = {
        {"race before the first touch", 4, nullptr, false},
        {"recover box", 4, [](UserManager& h) { h.ShowRecoverBox(); }, false},
        {"fail box", 4, [](UserManager& h) { h.ShowFailBox(); }, true},
        {"success box", 5, [](UserManager& h) { h.ShowSuccessBox(); }, true},
        {"first-success box", 1, [](UserManager& h) { h.ShowSuccessBox(); }, true},
        {"vote box over the success box", 5,
         [](UserManager& h) {
             h.ShowSuccessBox();
             h.ShowVoteBox(102);
         },
         true},
        {"wheel", 0, [](UserManager& h) { h.ShowWheelPanel(); }, true},
        {"vote box on the main screen", 0, [](UserManager& h) { h.ShowVoteBox(102); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.level == 0 ? 3 : c.level, [](engine::Prefs& p) { p.SetInt("contributionScore", 120); });
        if (c.level == 0) {
            world->Load("MainScene");
            world->Run(0.3);
        }
        world->host->ClearRecords();
        // Gold to multiply: the dial and its Multiply button show.
        world->hub->curGameGoldID = 30;
        if (c.open) {
            c.open(*world->hub);
        }
        world->Run(0.6); // the cards have popped in
        EXPECT_EQ(!world->host->CallsTo(bridge::native::kNativeAD, bridge::native::kShowAD).empty(),
                  c.native);
        for (glm::vec2 size : {glm::vec2(540, 960), glm::vec2(1080, 1920)}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            engine::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
            world->Frame();
            for (const std::string& line : InBands(size, c.native)) {
                ADD_FAILURE() << line;
            }
        }
        engine::Screen::SetSize(540, 960);
    }
}

} // namespace
} // namespace racescreen
