#pragma once
// Shows the success box 5 s after it is made (kept, unused).

#include "engine/core/Component.h"

class CongratulationBoxPanel : public engine::Component {
public:
    static constexpr float kDelay = 5.0f;
    void Start() override;
};
