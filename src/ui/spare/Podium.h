#pragma once
// Podium — the three top balls of the main screen, bouncing together from the start, each wearing a
// different ball picture drawn at random.

#include <vector>

#include "ui/common/BouncingBall.h"

class Podium : public BouncingBall {
public:
    std::vector<engine::Handle<engine::Image>> ballList;
    std::vector<engine::Handle<engine::Image>> shaderList;
    std::vector<glm::vec2> oriBallPosList;
    bool isMoving = true;

    void Start() override;
    void Update() override;
};
