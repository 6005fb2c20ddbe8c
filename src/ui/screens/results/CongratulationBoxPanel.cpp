/*
 * Hands over to the success box after a delay: the callback asks the hub to show it, then destroys
 * this box's own node, which happens even when there is no hub.
 */
#include "ui/screens/results/CongratulationBoxPanel.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/RaceBoxRules.h"

void CongratulationBoxPanel::Start() {
    Invoke("ShowSuccessBox", kDelay, [this] {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSuccessBox();
        }
        node().engine().Destroy(node());
    });
}
