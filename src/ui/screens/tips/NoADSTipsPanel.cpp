/*
 * Installs a hook on the bridge in Awake that shows the tip on the live panel, and takes it away
 * in OnDestroy.
 */
#include "ui/screens/tips/NoADSTipsPanel.h"

#include "bridge/AllSdkManager.h"
#include "engine/core/Node.h"

NoADSTipsPanel* NoADSTipsPanel::Ins = nullptr;

void NoADSTipsPanel::Awake() {
    Ins = this;
    AllSdkManager::ShowNoADSTipsPanel = [] {
        if (Ins != nullptr) {
            Ins->Show();
        }
    };
}

void NoADSTipsPanel::OnDestroy() {
    // A newer panel may have taken over Ins; its hook must stay.
    if (Ins == this) {
        Ins = nullptr;
        AllSdkManager::ShowNoADSTipsPanel = nullptr;
    }
}

void NoADSTipsPanel::Show() {
    if (engine::Node* tip = root.Get()) {
        tip->SetActive(true);
    }
}

void NoADSTipsPanel::OnClickCloseBtn() {
    if (engine::Node* tip = root.Get()) {
        tip->SetActive(false);
    }
}
