#pragma once
// NetworkTipsPanel — watches the network every frame; after more than 10 s without it (the count
// starts again whenever the network is back) it shows its tip for good and stops watching. The
// tip's only button ends the app.

#include "platform/Handle.h"
#include "platform/core/Component.h"

namespace engine {
class Node;
}

class NetworkTipsPanel : public engine::Component {
public:
    static constexpr float kNoNetworkSeconds = 10.0f;

    // The tip's visible part.
    engine::Handle<engine::Node> root;
    bool isShowBox = false;
    // Seconds without network.
    float noNetWorkTime = 0.0f;

    void Update() override;
    void OnClickCloseBtn();
};
