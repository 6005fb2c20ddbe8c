/*
 * Surrounds the road with the theme's ground and a ring of scenery blocks, both following the
 * player's distance. Init destroys the old theme's nodes, then builds from whichever templates are
 * registered, so a theme may lack ground, blocks or both. Update shifts the ground and recycles
 * the rearmost block to frontZ_, the start of the next free stretch.
 */
#include "track/ThemeScenery.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "track/RoadMgr.h"

namespace {

float PlayerDistance() {
    const RoadMgr* road = RoadMgr::Ins.Get();
    return road != nullptr ? road->PlayerDistance() : 0.0f;
}

} // namespace

void ThemeScenery::Clear() {
    if (engine::Node* g = ground_.Get()) {
        engine::DestroyImmediate(g);
    }
    ground_ = {};
    for (const auto& block : blocks_) {
        engine::DestroyImmediate(block.Get());
    }
    blocks_.clear();
}

void ThemeScenery::PlaceGround(float distance) {
    if (engine::Node* g = ground_.Get()) {
        // Rounds down to a whole GroundStep, so the ground stands still between jumps: with a step
        // of 10, distance 37 puts it at 30.
        g->SetLocalPosition({0.0f, 0.0f, std::floor(distance / GroundStep) * GroundStep});
    }
}

void ThemeScenery::Init(RoadSkin skin) {
    Clear();
    engine::Node* parent = root.Get();
    if (parent == nullptr) {
        return;
    }
    const int n = static_cast<int>(skin);
    const float distance = PlayerDistance();
    const std::string groundPath = fmt::format("Game/Scenery/{}/Ground", n);
    if (engine::Templates::Has(groundPath)) {
        ground_ = engine::Instantiate(groundPath, parent);
        PlaceGround(distance);
    }
    std::vector<std::string> variants;
    // Variants must be numbered from 0 without gaps; the search stops at the first missing number,
    // so Block3 is not found when Block2 is absent.
    for (int k = 0; engine::Templates::Has(fmt::format("Game/Scenery/{}/Block{}", n, k)); ++k) {
        variants.push_back(fmt::format("Game/Scenery/{}/Block{}", n, k));
    }
    willMove_ = 0;
    // The first block starts at or before the player, on a multiple of BlockLength.
    frontZ_ = std::floor(distance / BlockLength) * BlockLength;
    if (variants.empty()) {
        return;
    }
    for (int i = 0; i < BlockCount; ++i) {
        engine::Node* block = engine::Instantiate(variants[static_cast<size_t>(i) % variants.size()], parent);
        block->SetLocalPosition({0.0f, 0.0f, frontZ_});
        blocks_.emplace_back(block);
        frontZ_ += BlockLength;
    }
}

void ThemeScenery::Update() {
    const float distance = PlayerDistance();
    PlaceGround(distance);
    if (blocks_.empty()) {
        return;
    }
    engine::Node* last = blocks_[static_cast<size_t>(willMove_)].Get();
    // Measured from the block's far end, so it moves only once the player is more than BlockBehind
    // beyond all of it.
    if (last == nullptr || distance - (last->localPosition().z + BlockLength) <= BlockBehind) {
        return;
    }
    last->SetLocalPosition({0.0f, 0.0f, frontZ_});
    frontZ_ += BlockLength;
    willMove_ = (willMove_ + 1) % static_cast<int>(blocks_.size());
}
