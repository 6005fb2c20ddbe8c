#include "ui/screens/results/CongratulationBoxPanel.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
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
