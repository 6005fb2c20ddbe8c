/*
 * Adds up the time without network until it passes the limit, then shows the tip and sets
 * isShowBox, which ends the watch.
 */
#include "ui/screens/tips/NetworkTipsPanel.h"

#include <fmt/format.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void NetworkTipsPanel::Update() {
    if (isShowBox) {
        return;
    }
    if (sinceCheck_ < 0.0f || sinceCheck_ >= kCheckPeriod) {
        reachable_ = engine::Device::Global().IsNetworkReachable();
        sinceCheck_ = 0.0f;
    }
    sinceCheck_ += engine::Time::UnscaledDeltaTime();
    if (reachable_) {
        noNetWorkTime = 0.0f;
        return;
    }
    // Counted in DeltaTime, not in unscaled time like the check period, so the count follows the
    // time scale.
    noNetWorkTime += engine::Time::DeltaTime();
    engine::Log::Info(fmt::format("当前网络不可用{}====noNetWorkTime===", noNetWorkTime));
    if (noNetWorkTime > kNoNetworkSeconds) {
        if (engine::Node* tip = root.Get()) {
            tip->SetActive(true);
        }
        isShowBox = true;
    }
}

void NetworkTipsPanel::OnClickCloseBtn() {
    node().engine().Quit();
}
