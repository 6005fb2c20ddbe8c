/*
 * Holds a material's colours and texture path, and builds materials from JSON files. The two
 * built-in colours have their own members, which drawColor multiplies; other names go into a small
 * list searched in order. Load passes each property through the same setters game code uses, and
 * falls back to the placeholder when the file as a whole is unusable.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kTint = "_Tint";
constexpr std::string_view kMainTex = "_MainTex";
// GetTexture returns a reference, so the answer for an unknown slot must be an object that
// outlives the call.
const std::string kNoTexture;
} // namespace

void Material::SetColor(std::string_view name, Color value) {
    if (name == kColor) {
        color_ = value;
        return;
    }
    if (name == kTint) {
        tint_ = value;
        return;
    }
    // Overwriting in place keeps each name in the list once, which the first-match lookup in
    // GetColor relies on.
    for (auto& [key, c] : extra_) {
        if (key == name) {
            c = value;
            return;
        }
    }
    extra_.emplace_back(std::string(name), value);
}

Color Material::GetColor(std::string_view name) const {
    if (name == kColor) {
        return color_;
    }
    if (name == kTint) {
        return tint_;
    }
    for (const auto& [key, c] : extra_) {
        if (key == name) {
            return c;
        }
    }
    return Color::Clear();
}

// True for the two built-in names even when they were never set. For other names it tells a stored
// clear colour from an absent one.
bool Material::HasColor(std::string_view name) const {
    return name == kColor || name == kTint ||
           std::any_of(extra_.begin(), extra_.end(), [&](const auto& e) { return e.first == name; });
}

void Material::SetTexture(std::string_view name, std::string path) {
    if (name != kMainTex) {
        Log::Warning("Material has no texture slot '" + std::string(name) + "'");
        return;
    }
    mainTexture_ = std::move(path);
}

const std::string& Material::GetTexture(std::string_view name) const {
    return name == kMainTex ? mainTexture_ : kNoTexture;
}

// Alpha is multiplied too: 0.5 in both colours gives 0.25.
Color Material::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Material Material::Placeholder() {
    return Material(Color{1.0f, 0.0f, 1.0f, 1.0f});
}

Material Material::Load(std::string_view path) {
    return Load(Resources::Global(), path);
}

Material Material::Load(const Resources& resources, std::string_view path) {
    const std::string where(path);
    const auto file = resources.ResolveFile(path, {".json"});
    if (!file) {
        Log::Error("Material not found: " + where);
        return Placeholder();
    }
    const auto text = resources.LoadText(path);
    if (!text) {
        return Placeholder();
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object,
    // so the check below covers it as well.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        Log::Error("Material is not a JSON object: " + where);
        return Placeholder();
    }
    Material m;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string() && key == kMainTex) {
            m.SetTexture(key, value.get<std::string>());
            continue;
        }
        const bool colour =
            value.is_array() && (value.size() == 3 || value.size() == 4) &&
            std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); });
        // A bad property is logged and skipped while the rest still load. A string under any key
        // but the texture's ends up here too.
        if (!colour) {
            Log::Error("Material " + where + ": property '" + key + "' is neither a colour nor a texture");
            continue;
        }
        Color c;
        c.r = value[0].get<float>();
        c.g = value[1].get<float>();
        c.b = value[2].get<float>();
        // Three numbers mean opaque: [0.5, 0.7, 1.0] gets alpha 1. Values are not clamped.
        c.a = value.size() == 4 ? value[3].get<float>() : 1.0f;
        m.SetColor(key, c);
    }
    return m;
}

} // namespace engine
