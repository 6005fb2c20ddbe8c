#pragma once
// WheelPanel — the lucky wheel: 10 gold a spin, six sectors of contribution score. The prize is
// drawn when the spin starts; the wheel turns at full speed for 2 s, slows to under 100 degrees/s,
// and then slows only while the drawn sector is under the pointer, so it always stops on it. The
// stop grants the prize (with the reward panel), shows the sector's win mark and runs eight steps
// of the light show. A new spin waits until the show has ended. Closing the wheel mid-spin grants
// the drawn prize at once, without the reward panel.

#include <string>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Node;
class RectTransform;
class Text;
} // namespace engine

class WheelPanel : public engine::Component {
public:
    static constexpr int kSectors = 6;
    static constexpr int kLightSteps = 8;

    int price = 10;
    std::vector<int> addScoreList{10, 20, 30, 50, 100, 1};
    std::vector<std::pair<float, float>> rotateAngleList{{-30, 30},  {30, 90},   {90, 150},
                                                         {150, 210}, {210, 270}, {270, 330}};
    float speedOri = 550.0f;
    float changeLightTime = 0.1f;
    bool isRotating = false;
    int itemId = -1;
    float rotateCountDown = 0.0f;
    float curSpeed = 0.0f;
    int curLightIdx = 0;
    engine::Color normalColor = engine::Color::White();
    engine::Color selectedColor = engine::Color::White();
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Text> priceOnceText;
    engine::Handle<engine::Node> wheel;
    engine::Handle<engine::Image> lightObj;
    std::vector<std::string> lightSprList;
    std::vector<engine::Handle<engine::Node>> selectedImgList;
    std::vector<engine::Handle<engine::Image>> itemNameImgList;

    // The sector of a draw r in [0, 1000).
    static int SectorOfDraw(int r);
    // Whether wheel angle a (0-360) is inside the range (from, to), bounds excluded; a range across
    // 0 (from < 0 < to) wraps.
    static bool InRange(float a, std::pair<float, float> range);
    // The wheel's rotation angle, 0-360.
    float WheelAngle() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnBuyBtn();
    void OnExitBtn();

private:
    void RotateWheel();
    void StopRotate();
    void LightStep();
    float angle_ = 0.0f;
};
