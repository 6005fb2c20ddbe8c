/*
 * Keeps one process-wide list of enabled renderers, in which each remembers its own index, so
 * leaving the list needs no search.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() {
    return Registry();
}

void MeshRenderer::OnEnable() {
    auto& list = Registry();
    slot_ = static_cast<int>(list.size());
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& list = Registry();
    if (slot_ < 0 || slot_ >= static_cast<int>(list.size()) || list[slot_] != this) {
        return;
    }
    // Swap-remove keeps a disable O(1) with thousands of road objects.
    MeshRenderer* last = list.back();
    list[slot_] = last;
    last->slot_ = slot_;
    list.pop_back();
    // Must come last: when this renderer is itself the list's last entry, the last->slot_ write
    // above lands on this same field.
    slot_ = -1;
}

} // namespace engine
