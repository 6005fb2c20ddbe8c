#pragma once
// AutoScale — a pulse: the uniform scale swings between minScale and maxScale by changeSpeed per
// frame (a step per frame, not per second), and the node's image fades with it (alpha = scale).

#include "engine/core/Component.h"

class AutoScale : public engine::Component {
public:
    float oriScale = 1.0f;
    float changeSpeed = 0.01f;
    float maxScale = 1.0f;
    float minScale = 0.8f;
    float changeDir = 1.0f;
    float curScale = 1.0f;

    void Start() override;
    void Update() override;

private:
    void Apply();
};
