#pragma once
// Named layers: 32 slots, "Default" is 0. The game's names (e.g. "CubeCell") are added with Define;
// physics and ray casts take masks with one bit per layer.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    // Names a layer slot (1..31; 0 stays "Default"). False for a bad slot or a name used elsewhere.
    static bool Define(int layer, std::string_view name);
    // The layer of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // A mask with the bits of the named layers; unknown names add nothing.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static uint32_t MaskOf(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    // Forgets every name but "Default" and the engine's built-in names.
    static void ResetToDefaults();
};

} // namespace engine
