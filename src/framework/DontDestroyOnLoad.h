#pragma once
// Keeps its node's whole tree (from the root down) across scene loads, from its creation step on.

#include "engine/core/Component.h"

class DontDestroyOnLoad : public engine::Component {
public:
    void Awake() override;
};
