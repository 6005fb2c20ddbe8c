/*
 * Copies the screen-match value once, at start; a node without a CanvasScaler is left as it is.
 */
#include "ui/common/MatchScreen.h"

#include "engine/core/Node.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/Utils.h"

namespace FrameWork {

void MatchScreen::Start() {
    if (auto* scaler = node().GetComponent<engine::CanvasScaler>()) {
        scaler->matchWidthOrHeight = Utils::GetMatchSceenAdjustor();
    }
}

} // namespace FrameWork
