#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
// The built-in slots follow the usual engine layout; the game's own names go from 8 up.
std::array<std::string, Layers::kCount> DefaultNames() {
    std::array<std::string, Layers::kCount> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "CubeCell";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = DefaultNames();
    return names;
}
} // namespace

bool Layers::Define(int layer, std::string_view name) {
    if (layer <= 0 || layer >= kCount || name.empty()) {
        return false;
    }
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        if (!names[i].empty() && names[i] == name) {
            return i;
        }
    }
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) {
        return {};
    }
    return Names()[layer];
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto name : names) {
        mask |= MaskOf(NameToLayer(name));
    }
    return mask;
}

void Layers::ResetToDefaults() {
    Names() = DefaultNames();
}

} // namespace engine
