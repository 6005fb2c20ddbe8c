/*
 * Chooses the replay to race against and builds its ghost: a see-through ball, a ring and, given a
 * canvas, a label. The GhostBall component gets the player, recorder, path, model and label.
 */
#include "scenes/GhostTemplates.h"

#include <algorithm>
#include <optional>

#include "app/gallery/Gallery.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/GhostBall.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"
#include "scenes/TemplateParts.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/race/GameSceneUI.h"

GhostBall* BuildGhostBall(engine::Scene& scene, PlayerBall* player, RaceRecorder* recorder,
                          engine::Node* hudCanvas) {
    // Taken before the setting is looked at, so a replay handed over this way is raced even with
    // isGhostOn off.
    std::optional<Replay> ghost = GhostBall::TakeNextGhost();
    const UserManager* hub = UserManager::Ins;
    if (!ghost && hub != nullptr && hub->isGhostOn) {
        // The inner max keeps the upper bound at 1 or more, as std::clamp needs: level 7 with
        // maxLevelID 5 loads 5, and maxLevelID 0 loads 1.
        ghost = RaceRecorder::LoadBest(std::clamp(hub->curLevelID, 1, std::max(1, hub->maxLevelID)));
    }
    // Leaves before any node is created, so callers must accept null; past here the path has at
    // least one entry.
    if (!ghost || ghost->ghost.empty()) {
        return nullptr;
    }
    engine::Node* root = scene.CreateRoot("Ghost");
    auto* g = root->AddComponent<GhostBall>();
    g->player = player;
    g->recorder = recorder;
    g->path = std::move(ghost->ghost);
    // A pale see-through ball in a light shell, with a pale ring on the road: a ghost by its look
    // (shell and ring) as well as by its colour, and bright enough to read on a dark road.
    engine::Node* model = engine::Node::Create("Model", root);
    engine::Node* core = parts::Add(*model, "Core", engine::Mesh::Sphere, {}, glm::vec3(0.7f),
                                    engine::Color{0.85f, 0.95f, 1.0f, 0.55f});
    core->GetComponent<engine::MeshRenderer>()->transparent = true;
    engine::Node* shell = parts::Add(*model, "Shell", engine::Mesh::Sphere, {}, glm::vec3(0.84f),
                                     engine::Color{1.0f, 1.0f, 1.0f, 0.22f});
    shell->GetComponent<engine::MeshRenderer>()->transparent = true;
    // The model is raised by g->height below, so taking it off here leaves the ring 0.03 above the
    // road: at height 0.35 its local y is -0.32.
    engine::Node* ring =
        parts::Add(*model, "Ring", engine::Mesh::Quad, {0.0f, 0.03f - g->height, 0.0f}, glm::vec3(1.26f),
                   engine::Color{0.8f, 0.92f, 1.0f, 0.7f}, {90.0f, 0.0f, 0.0f});
    ring->GetComponent<engine::MeshRenderer>()->groundRing = true;
    // The result is a ground position: its y goes into the model's z.
    const glm::vec2 start = GhostBall::PlaceAt(g->path, 0.0);
    model->SetPosition({start.x, g->height, start.y});
    g->model = model;
    if (hudCanvas != nullptr) {
        engine::RectTransform* gap = uikit::Element(hudCanvas, "GhostGap", {420, 80});
        uikit::Pin(gap, {0.5f, 1}, {0, -330});
        engine::Text* text =
            uikit::CentredLabel(&gap->node(), 0, uikit::style::Number(56, uikit::colour::kNavy), "");
        // Presses on the label must reach the race, since one on its UI neither starts it nor
        // steers.
        text->raycastTarget = false;
        g->gapText = text;
        text->node().SetActive(false);
    }
    return g;
}
