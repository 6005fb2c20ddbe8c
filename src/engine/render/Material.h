#pragma once
// What a mesh is drawn with: colour properties by name and an optional main texture.
//
// "_Color" is the surface colour and "_Tint" a second colour multiplied with it (both white unless
// set); on the sky material "_Tint" is the sky colour. "_MainTex" is a texture by resource path
// ("Game/RoadSkin/1/road" is <assets>/Game/RoadSkin/1/road.png); empty means untextured. Other
// colour names are kept so game code can read back what it set.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"

namespace engine {

class Resources;

class Material {
public:
    Material() = default;
    explicit Material(Color color) : color_(color) {}

    void SetColor(std::string_view name, Color value);
    // The named colour; white for "_Color" and "_Tint" when unset, clear black for any other
    // name that was never set.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;

    // Only "_MainTex" is a texture slot; other names are refused with a warning.
    void SetTexture(std::string_view name, std::string path);
    const std::string& GetTexture(std::string_view name) const;

    // The fast reads the renderer uses.
    Color color() const { return color_; }
    Color tint() const { return tint_; }
    // _Color x _Tint, the colour a mesh is shaded with.
    Color drawColor() const;
    const std::string& mainTexture() const { return mainTexture_; }

    // A material file, by resource path without extension (<root>/<path>.json): a JSON object
    // whose colour properties are arrays of 3 or 4 numbers in [0, 1] and whose "_MainTex" is a
    // texture path, e.g. {"_Tint": [0.5, 0.7, 1.0]}. A missing or unreadable file logs one error
    // line and gives the magenta placeholder material.
    static Material Load(std::string_view path);
    static Material Load(const Resources& resources, std::string_view path);
    static Material Placeholder();

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    std::string mainTexture_;
    std::vector<std::pair<std::string, Color>> extra_;
};

} // namespace engine
