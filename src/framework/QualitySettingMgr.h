#pragma once
// QualitySettingMgr — applies the quality level chosen on the first run and keeps the screen awake.

#include "engine/core/Component.h"

class QualitySettingMgr : public engine::Component {
public:
    void Start() override;
    static void SetQuality(int level);
};
