/*
 * Registers two scenes that lay country artwork on a sky background, built in code by the two
 * functions above the registration. The flag sheet goes through the country table and places one
 * picture for each row, while the board scene leaves its contents to BuildCountryGroup.
 */
#include "scenes/CountryScenes.h"

#include <string>

#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/common/CountryLook.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiParts.h"
#include "ui/screens/country/CountryGroup.h"
#include "ui/screens/country/CountryLayout.h"

using namespace uiparts;

namespace {

// Every country's flag ball on the sky, in table order: the contact sheet of the gallery.
void BuildFlagBallsScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    engine::Node* canvas = CanvasRoot(scene, "FlagBallsCanvas");
    Fill(*canvas, "Sky")->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        // Without a loaded config the scene stays an empty sky.
        return;
    }
    int i = 0;
    for (const auto& [id, row] : cfg->countryNameCfgDic) {
        // Fourteen columns 75 apart, centred on x = 0 (-487.5 to 487.5), with rows stepping down
        // by 90. Entry 15 has column 1 and row 1, so it sits at (-412.5, 610).
        const glm::vec2 pos{-487.5f + 75.0f * static_cast<float>(i % 14),
                            700.0f - 90.0f * static_cast<float>(i / 14)};
        uikit::Picture(canvas, {.name = "Ball" + std::to_string(id),
                                .sprite = countrylook::FlagBallPicture(id),
                                .size = {72, 72},
                                .pos = pos});
        ++i;
    }
}

// A continent's board on the sky.
void BuildCountryBoardScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    engine::Node* canvas = CanvasRoot(scene, "CountryBoardCanvas");
    Fill(*canvas, "Sky")->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    BuildCountryGroup(*canvas)->node().SetName("CountryGroup");
}

} // namespace

void RegisterCountryScenes() {
    engine::SceneManager::Register("FlagBalls", BuildFlagBallsScene);
    engine::SceneManager::Register("CountryBoard", BuildCountryBoardScene);
}
