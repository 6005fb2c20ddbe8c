#pragma once
// NetworkTipsPanel — watches the network every frame; after more than 10 s without it (the count
// starts again whenever the network is back) it shows its tip for good and stops watching. The
// tip's only button ends the app.
//
// Reading the device's network interfaces costs about 0.13 ms, so the panel asks the device at most
// every kCheckPeriod seconds of unscaled time and counts with the last answer in between.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class NetworkTipsPanel : public engine::Component {
public:
    static constexpr float kNoNetworkSeconds = 10.0f;
    static constexpr float kCheckPeriod = 0.2f;

    // The tip's visible part.
    engine::Handle<engine::Node> root;
    bool isShowBox = false;
    // Seconds without network.
    float noNetWorkTime = 0.0f;

    void Update() override;
    void OnClickCloseBtn();

private:
    bool reachable_ = true;
    // Unscaled seconds since the device was last asked; negative: never asked yet.
    float sinceCheck_ = -1.0f;
};
