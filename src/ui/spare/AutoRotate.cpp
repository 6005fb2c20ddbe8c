#include "ui/spare/AutoRotate.h"

#include "platform/core/Node.h"
#include "platform/core/Time.h"

void AutoRotate::Start() {
    angles_ = node().localEulerAngles();
}

void AutoRotate::Update() {
    angles_ += rotateVec * engine::Time::DeltaTime() * rotateSpeed;
    node().SetLocalEulerAngles(angles_);
}
