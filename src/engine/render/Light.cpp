/*
 * Keeps one list of enabled lights, shared by all engines, in the order they were enabled.
 * Light::main searches it for the first light of the current engine, so disabling that one
 * promotes the next.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

const std::vector<Light*>& Light::Enabled() {
    return Registry();
}

Light* Light::main() {
    const Engine* current = Engine::Current();
    for (Light* l : Registry()) {
        if (&l->node().engine() == current) {
            return l;
        }
    }
    return nullptr;
}

void Light::OnEnable() {
    Registry().push_back(this);
}

void Light::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace engine
