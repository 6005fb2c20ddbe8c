/*
 * Moves one shared offset, changeY, and adds it to each ball's starting height. dir is the state:
 * -1 falls, 1 rises, 0 waits on the ground. A landing starts the squashes, and a ball's
 * PicChangeSIzeJump ends the wait by calling back.
 */
#include "ui/common/BouncingBall.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "ui/common/PicChangeSIzeJump.h"

void BouncingBall::StepBounce(const std::vector<engine::Handle<engine::Image>>& balls,
                              const std::vector<engine::Handle<engine::Image>>& shadows,
                              const std::vector<glm::vec2>& startPositions) {
    const float dt = engine::Time::DeltaTime();
    if (dir == -1) {
        changeY -= dt * downSpeed;
    } else if (dir == 1) {
        changeY += dt * upSpeed;
    }
    // Strictly below: the clamp leaves changeY at exactly maxChangeDown, so the waiting frames do
    // not land again and restart the squash.
    if (changeY < maxChangeDown) {
        dir = 0;
        changeY = maxChangeDown;
        // Landed: squash, and rise when the ball's squash is over.
        engine::Handle<BouncingBall> self(this);
        for (const auto& ball : balls) {
            if (ball) {
                if (auto* squash = ball->node().GetComponent<PicChangeSIzeJump>()) {
                    squash->SetOriCallback([self] {
                        // The squash ends some frames later; the handle turns the callback into
                        // nothing if this component has gone by then.
                        if (BouncingBall* b = self.Get()) {
                            b->dir = 1;
                        }
                    });
                }
            }
        }
        for (const auto& shadow : shadows) {
            if (shadow) {
                if (auto* squash = shadow->node().GetComponent<PicChangeSIzeJump>()) {
                    squash->SetOriCallback(nullptr);
                }
            }
        }
    } else if (changeY > maxChangeUp) {
        dir = -1;
        changeY = maxChangeUp;
    }
    // Places are written from the start, not added up, so no drift builds up; a ball without a
    // starting place stays put.
    for (size_t i = 0; i < balls.size() && i < startPositions.size(); ++i) {
        if (engine::Image* ball = balls[i].Get()) {
            ball->node().SetLocalPosition({startPositions[i].x, startPositions[i].y + changeY, 0.0f});
        }
    }
}
