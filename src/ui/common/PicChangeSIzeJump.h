#pragma once
// PicChangeSIzeJump — squash and stretch of a UI image: the height dips to (1 + maxChangeDownY) of
// its own and springs back up to (1 + maxChangeUpY), the width keeping the area, the bottom edge in
// place (the image's pivot is its centre). SetOriCallback starts one squash.

#include <functional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

class PicChangeSIzeJump : public engine::Component {
public:
    float speed = 0.75f;
    float maxChangeDownY = -0.2f;
    // The squash ends back at the image's own height.
    float maxChangeUpY = 0.0f;
    float oriWidth = 0.0f;
    float oriHeight = 0.0f;
    float oriXY = 0.0f;
    float oriPosX = 0.0f;
    float oriPosY = 0.0f;
    float changeY = 0.0f;
    glm::vec2 oriPos{0.0f};
    int dir = -1;
    bool isChange = false;
    std::function<void()> backOriCallbackAction;

    void Start() override;
    void Update() override;

    // Starts a squash from where the image stands now; callback (may be empty) runs when it ends.
    void SetOriCallback(std::function<void()> callback);
    // Back to the size and place taken at start, no squash running.
    void ResetOriData();
};
