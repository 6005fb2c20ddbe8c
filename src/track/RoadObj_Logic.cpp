/*
 * Turns one row of a segment's object table into nodes under cubeRoot. New picks the template by
 * theme and kind, SetParent creates the node and resets its transform, and the component found on
 * it then gets the row through Show. Obstacles with a gold binding also get their coins as
 * separate nodes under the same parent, so ClearAllObjs removes both together.
 */
#include "track/RoadObj_Logic.h"

#include <fmt/format.h>
#include <vector>

#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "track/CubeItem.h"
#include "track/GoldItem.h"
#include "track/RoadMgr.h"
#include "track/SpeedCell.h"

std::string RoadObj_Logic::TemplatePath(int roadType, std::string_view kind) {
    return fmt::format("Game/ObjType/{}/{}", roadType, kind);
}

void RoadObj_Logic::New(float baseDistance, int roadType, const CubeGoldInfo* goldInfo,
                        const std::shared_ptr<const CurveObjCfg>& objCfg) {
    engine::Node* root = cubeRoot.Get();
    if (root == nullptr || objCfg == nullptr) {
        return;
    }
    const CurveObjCfg& row = *objCfg;
    const float distance = row.X_Distance + baseDistance;
    engine::Node* obj = SetParent(*root, TemplatePath(roadType, ObjTypeName(row.objType)), distance);

    // The row reaches Show after SetParent has set the distance; SpeedCell::Show reads that z
    // back, so swapping the two steps would lose it.
    if (!IsCubeObjType(row.objType)) {
        // Ramps keep the sideways place their template gives them; they and speed pads carry no coins.
        if (row.objType == ObjType::Speed_Cell) {
            if (auto* speed = obj->GetComponent<SpeedCell>()) {
                speed->Show(objCfg);
            }
        }
        return;
    }

    if (auto* cube = obj->GetComponent<CubeItem>()) {
        cube->Show(objCfg);
    }
    // Leaving before the draw below means an obstacle without gold uses up no random number.
    if (goldInfo == nullptr) {
        return;
    }
    // The coins lie beyond the obstacle or before it, a row starting minDistance from it.
    const float side = engine::Random::Global().Range(0, 10) < 5 ? 1.0f : -1.0f;
    const std::string goldPath = TemplatePath(roadType, "Gold_Cell");
    for (int i = 0; i < goldInfo->goldAmount; ++i) {
        // With the obstacle at 120, minDistance 3 and goldSpace 2, three coins lie at 123, 125 and
        // 127, or at 117, 115 and 113 when side is -1.
        const float z = distance + side * (goldInfo->minDistance + goldSpace * static_cast<float>(i));
        engine::Node* coin = SetParent(*root, goldPath, z);
        if (auto* gold = coin->GetComponent<GoldItem>()) {
            gold->Show(row);
        }
    }
}

engine::Node* RoadObj_Logic::SetParent(engine::Node& parent, const std::string& templatePath, float posZ) {
    engine::Node* obj = engine::Instantiate(templatePath, &parent);
    obj->SetLocalPosition({0.0f, 0.0f, posZ});
    obj->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    obj->SetLocalScale(glm::vec3(1.0f));
    obj->SetActive(true);
    return obj;
}

void RoadObj_Logic::ClearAllObjs() {
    engine::Node* root = cubeRoot.Get();
    if (root == nullptr) {
        return;
    }
    // Handles are collected first because destroying a child at once changes the list that
    // GetChild indexes.
    std::vector<engine::Handle<engine::Node>> children;
    children.reserve(root->ChildCount());
    for (int i = 0; i < root->ChildCount(); ++i) {
        children.emplace_back(root->GetChild(i));
    }
    for (const auto& child : children) {
        engine::DestroyImmediate(child.Get());
    }
}
