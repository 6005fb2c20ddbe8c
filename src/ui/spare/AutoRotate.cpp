/*
 * Start copies the node's angles once and Update adds to that copy, by default 20 degrees a second
 * about z.
 */
#include "ui/spare/AutoRotate.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void AutoRotate::Start() {
    angles_ = node().localEulerAngles();
}

void AutoRotate::Update() {
    angles_ += rotateVec * engine::Time::DeltaTime() * rotateSpeed;
    node().SetLocalEulerAngles(angles_);
}
