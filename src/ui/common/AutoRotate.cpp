/*
 * Adds a share of the turn each frame; the defaults give 10 × 2 = 20 degrees a second about z.
 */
#include "ui/common/AutoRotate.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

void AutoRotate::Update() {
    node().SetLocalEulerAngles(node().localEulerAngles() +
                               rotateVec * engine::Time::DeltaTime() * rotateSpeed);
}
