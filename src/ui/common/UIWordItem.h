#pragma once
// UIWordItem — puts one word of the word table on the text label of its node and keeps it in the
// language in use: shown when it starts, again after every full table load.

#include <cstdint>

#include "engine/Event.h"
#include "engine/core/Component.h"

class UIWordItem : public engine::Component {
public:
    int32_t wordId = 0;

    void Start() override;
    void OnDestroy() override;

    // The label shows the row's Word as stored (no line-break replacement).
    void UpdateShow();

private:
    engine::Connection loaded_;
};
