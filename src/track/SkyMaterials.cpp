/*
 * Keeps one process-wide table of materials in which registered paths take precedence over
 * material files.
 */
#include "track/SkyMaterials.h"

#include <map>

namespace {

// Built on first use, so it is ready however early a caller registers; std::less<> allows lookup
// by string_view.
std::map<std::string, engine::Material, std::less<>>& Registry() {
    static std::map<std::string, engine::Material, std::less<>> registry;
    return registry;
}

} // namespace

void SkyMaterials::Register(const std::string& path, engine::Material material) {
    Registry()[path] = std::move(material);
}

bool SkyMaterials::Has(std::string_view path) {
    return Registry().find(path) != Registry().end();
}

void SkyMaterials::Clear() {
    Registry().clear();
}

engine::Material SkyMaterials::Load(std::string_view path) {
    const auto it = Registry().find(path);
    return it != Registry().end() ? it->second : engine::Material::Load(path);
}
