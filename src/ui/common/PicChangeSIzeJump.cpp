/*
 * Plays one squash as changeY, a fraction of the image's own height that runs down to
 * maxChangeDownY and back up to maxChangeUpY. Start takes the size that Update scales from, so it
 * must run before a squash; SetOriCallback sets the place and starts it.
 */
#include "ui/common/PicChangeSIzeJump.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace {
void SetSize(engine::Node& node, float width, float height) {
    if (auto* rect = node.GetComponent<engine::RectTransform>()) {
        rect->SetSizeWithCurrentAnchors(0, width);
        rect->SetSizeWithCurrentAnchors(1, height);
    }
}
} // namespace

void PicChangeSIzeJump::Start() {
    if (auto* rect = node().GetComponent<engine::RectTransform>()) {
        const glm::vec2 size = rect->size();
        oriWidth = size.x;
        oriHeight = size.y;
    }
    oriXY = oriWidth * oriHeight;
    oriPos = glm::vec2(node().localPosition());
}

void PicChangeSIzeJump::SetOriCallback(std::function<void()> callback) {
    // Taken anew for each squash, since the owner may have moved the image since Start.
    oriPosX = node().localPosition().x;
    oriPosY = node().localPosition().y;
    isChange = true;
    backOriCallbackAction = std::move(callback);
}

void PicChangeSIzeJump::Update() {
    if (!isChange) {
        return;
    }
    changeY += engine::Time::DeltaTime() * static_cast<float>(dir) * speed;
    if (changeY < maxChangeDownY) {
        changeY = maxChangeDownY;
        dir = 1;
    } else if (changeY > maxChangeUpY) {
        changeY = maxChangeUpY;
        dir = -1;
        // Cleared before the callback runs, so that a squash started inside it is not switched off
        // again.
        isChange = false;
        if (backOriCallbackAction) {
            // A copy: the callback may start the next squash.
            auto callback = backOriCallbackAction;
            callback();
        }
    }
    const float height = oriHeight * (1.0f + changeY);
    // Constant area: a 100 × 100 image at changeY -0.2 is 80 high and 10000 / 80 = 125 wide. The
    // height test keeps the division from zero, and the last frame takes the exact width.
    const float width = isChange && height > 0.0f ? oriXY / height : oriWidth;
    SetSize(node(), width, height);
    // The centre moves by half the change in height: at 80 of 100 it drops 10, and the bottom edge
    // stays 50 below the old centre.
    node().SetLocalPosition({oriPosX, oriPosY + changeY * oriHeight * 0.5f, 0.0f});
}

void PicChangeSIzeJump::ResetOriData() {
    if (oriWidth == 0.0f) {
        return; // not started yet: nothing taken to restore
    }
    SetSize(node(), oriWidth, oriHeight);
    node().SetLocalPosition({oriPos.x, oriPos.y, 0.0f});
    changeY = 0.0f;
    isChange = false;
    // The next squash has to begin downwards, even if this one was cut off on its way up.
    dir = -1;
    backOriCallbackAction = nullptr;
}
