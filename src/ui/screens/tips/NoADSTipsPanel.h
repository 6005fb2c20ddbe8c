#pragma once
// NoADSTipsPanel — the tip shown when a rewarded advert fails (the bridge calls Show through
// AllSdkManager::ShowNoADSTipsPanel, which the panel installs while it lives). One per run.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class NoADSTipsPanel : public engine::Component {
public:
    static NoADSTipsPanel* Ins;

    engine::Handle<engine::Node> root;

    void Awake() override;
    void OnDestroy() override;

    void Show();
    void OnClickCloseBtn();
};
