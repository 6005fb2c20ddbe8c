/*
 * Runs a spin from payment to the end of its light show. Two fields hold the state: isRotating is
 * true while the disc turns, and itemId holds the drawn sector from the start of the spin until
 * the show's last step. RotateWheel sets both, Update turns and slows the disc, StopRotate pays
 * out, and LightStep finally sets itemId back to -1, which lets the next spin begin.
 */
#include "ui/screens/wheel/WheelPanel.h"

#include <algorithm>
#include <cmath>

#include "bridge/AllSdkManager.h"
#include "config/UsedWordIds.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/kit/UiKit.h"

namespace {
constexpr int kWheelRollSound = 3;
constexpr int kWheelStopSound = 4;
// Full speed for this long, then slowing by kSlowDown to under kSlowSpeed.
constexpr float kFullSpeedTime = 2.0f;
constexpr float kSlowSpeed = 100.0f;
// From the default 550 the slowing takes about 3 s: (550 - 100) / 150.
constexpr float kSlowDown = 150.0f;
constexpr int kContributionKind = 1;

void PlaySound(int index) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(index);
    }
}
} // namespace

// The width of each band is its chance in 1000: 20 %, 30 %, 30 %, 10 %, 5 % and 5 % for sectors 0
// to 5. With the default scores, 100 points (sector 4) and 1 point (sector 5) are equally rare.
int WheelPanel::SectorOfDraw(int r) {
    if (r < 200) {
        return 0;
    }
    if (r < 500) {
        return 1;
    }
    if (r < 800) {
        return 2;
    }
    if (r < 900) {
        return 3;
    }
    return r < 950 ? 4 : 5;
}

bool WheelPanel::InRange(float a, std::pair<float, float> range) {
    const auto [from, to] = range;
    if (from < 0.0f && 0.0f < to) {
        // For (-30, 30), an angle of 345 passes the first test (330 to 360) and 15 passes the
        // second.
        return (from + 360.0f < a && a < 360.0f) || (0.0f < a && a < to);
    }
    return from < a && a < to;
}

float WheelPanel::WheelAngle() const {
    return angle_;
}

void WheelPanel::Start() {
    if (priceOnceText) {
        // Its price tag centres the coin and the text together.
        priceOnceText->SetText(CommonFunc::UIWordWith(kSpinPriceWord, uikit::GroupThousands(price)));
    }
    if (wheel) {
        // fmod keeps the sign of its input, so a negative angle is lifted by a full turn: -30
        // becomes 330.
        const float z = std::fmod(wheel->localEulerAngles().z, 360.0f);
        angle_ = z < 0.0f ? z + 360.0f : z;
    }
}

void WheelPanel::OnEnable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShowNativeAD();
    }
}

void WheelPanel::OnDisable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->DestroyNativeAD();
    }
    // Closed mid-spin: the drawn prize is the player's all the same.
    if (isRotating && itemId >= 0 && itemId < static_cast<int>(addScoreList.size())) {
        // Cleared before the grant, so a second disable cannot pay the same prize again. After a
        // normal stop it is already false, and closing during the light show pays nothing more.
        isRotating = false;
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ChangeContributionScore(addScoreList[itemId]);
        }
    }
}

void WheelPanel::OnBuyBtn() {
    RotateWheel();
}

void WheelPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

void WheelPanel::RotateWheel() {
    // The charge is the last condition tested, so gold is taken only once the other checks have
    // passed; if ChangeGold returns false, nothing has changed and no spin starts.
    UserManager* hub = UserManager::Ins;
    // A spin waits for the previous spin's light show, which still shows its sector.
    if (hub == nullptr || isRotating || itemId != -1 || !hub->ChangeGold(-price)) {
        return;
    }
    PlaySound(kWheelRollSound);
    isRotating = true;
    rotateCountDown = 0.0f;
    curSpeed = speedOri;
    for (engine::Handle<engine::Node>& mark : selectedImgList) {
        if (mark) {
            mark->SetActive(false);
        }
    }
    for (engine::Handle<engine::Image>& name : itemNameImgList) {
        if (name) {
            name->SetColor(normalColor);
        }
    }
    itemId = SectorOfDraw(engine::Random::Global().Range(0, 1000));
}

void WheelPanel::Update() {
    if (goldText && UserManager::Ins != nullptr) {
        goldText->SetText(std::to_string(UserManager::Ins->goldCnt));
    }
    if (!isRotating) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    rotateCountDown += dt;
    if (curSpeed > 0.0f) {
        // Clockwise: a negative turn about the wheel's forward axis.
        angle_ = std::fmod(angle_ - curSpeed * dt, 360.0f);
        // Keeps the angle in the 0-360 form that InRange expects: 3 - 550 × 0.02 = -8 becomes 352.
        if (angle_ < 0.0f) {
            angle_ += 360.0f;
        }
        if (wheel) {
            wheel->SetLocalEulerAngles({0.0f, 0.0f, angle_});
        }
    }
    if (rotateCountDown <= kFullSpeedTime) {
        return;
    }
    if (curSpeed >= kSlowSpeed) {
        // Never to a standstill in this phase (a long frame): the wheel only stops inside its sector.
        curSpeed = std::max(curSpeed - kSlowDown * dt, 1.0f);
    } else if (InRange(angle_, rotateAngleList[itemId])) {
        // Outside the drawn sector the speed is left alone and the wheel coasts on. Entering at
        // 100 degrees/s, even the weakest braking of 90 stops it within about 100² / (2 × 90) ≈
        // 56°, less than the sector's 60°.
        curSpeed -= dt * static_cast<float>(engine::Random::Global().Range(90, 200));
        if (curSpeed <= 0.0f) {
            StopRotate();
        }
    }
}

void WheelPanel::StopRotate() {
    const int prize = addScoreList[itemId];
    // From here OnDisable no longer pays, so the grant below is the single one for this spin.
    isRotating = false;
    if (UserManager* hub = UserManager::Ins) {
        hub->ChangeContributionScore(prize);
        hub->ShowGetItem(kContributionKind, prize);
    }
    if (itemId < static_cast<int>(selectedImgList.size()) && selectedImgList[itemId]) {
        selectedImgList[itemId]->SetActive(true);
    }
    // The first step runs at once and the timer adds the other seven, so with 0.1 s between steps
    // the show ends about 0.7 s after the stop.
    LightStep();
    InvokeRepeating("Light", changeLightTime, changeLightTime, [this] { LightStep(); });
    PlaySound(kWheelStopSound);
}

void WheelPanel::LightStep() {
    ++curLightIdx;
    if (itemId >= 0 && itemId < static_cast<int>(itemNameImgList.size()) && itemNameImgList[itemId]) {
        itemNameImgList[itemId]->SetColor(selectedColor);
    }
    if (lightObj && !lightSprList.empty()) {
        // Two pictures alternate by odd and even; the eighth step gives 8 % 2 = 0, so the show
        // ends on the first picture.
        lightObj->SetSprite(lightSprList[static_cast<size_t>(curLightIdx) % lightSprList.size()]);
        lightObj->SetNativeSize();
    }
    if (curLightIdx >= kLightSteps) {
        CancelInvoke("Light");
        // Reset last, because the tint above still needs the sector. The win mark and the tint
        // stay until the next spin clears them.
        itemId = -1;
        curLightIdx = 0;
    }
}
