#pragma once
// BallAI — one computer racer. It runs at a fixed speed drawn at its creation, looks ahead along
// the road with ray casts and changes lane around obstacles (or onto a ramp), weaves between
// lanes when the road ahead is clear, dies on an obstacle, shows its rank on a number badge and
// is removed once it is 100 behind the player. It moves only while the player runs.
//
// The template's root carries this component, its trigger collider and its Rigidbody, and is the
// moving posTrans itself; the rolling model, the badges and the rank marker are children.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
class Node;
} // namespace engine
class SortNumItem;

class BallAI : public engine::Component {
public:
    engine::Handle<SortNumItem> sortItem;
    bool isCanUpdate = false;
    float runSpeed = 0.0f;
    engine::Handle<engine::Node> posTrans;
    engine::Handle<engine::Node> rotateTrans;
    float rotateSpeed = 32.0f;
    bool isChangingRoad = false;
    int aiCreateNum = 0;
    float delayDis = 5.0f;
    engine::Handle<engine::MeshRenderer> roleRenderer;
    bool isNotDestory = true;
    // Its world position, taken as a direction, is the look-ahead direction.
    engine::Handle<engine::Node> forwardNodeTrans;
    float changeRoadTime = 0.3f;
    float lastNoCubePosZ = 0.0f;
    engine::Handle<engine::Node> sort1, sort2, sort3;
    engine::Handle<engine::MeshRenderer> sort1_Render1;
    engine::Handle<engine::MeshRenderer> sort2_Render1, sort2_Render2;
    engine::Handle<engine::MeshRenderer> sort3_Render1, sort3_Render2, sort3_Render3;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Show(int createNum, const glm::vec3& pos, float initRunSpeed);
    void SetDie();
    void UpdateShowSortNum(int sortNum);
    void SetSortNum(engine::MeshRenderer* renderer, int num);

    // The lane (1–5) nearest to x; of two equally near the one further left.
    static int GetColumn(float x);
    static float GetX(int column) { return static_cast<float>(column - 3); }
    // The preferred lane with probability one half, else one of the four other lanes.
    static int MoveToOtherRoad(int column, int preferred);

    void RaycastForwardObj();

private:
    void ChangeRoad(float targetX);
};
