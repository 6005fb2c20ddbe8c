#pragma once
// Sky materials by resource path ("Game/Skybox/3"). The race scene's set-up registers the themes'
// skies in code; a path nobody registered is read as a material file (engine::Material::Load),
// which logs and gives the placeholder when there is none.

#include <string>
#include <string_view>

#include "engine/render/Material.h"

class SkyMaterials {
public:
    // Registering a path again replaces it.
    static void Register(const std::string& path, engine::Material material);
    static bool Has(std::string_view path);
    static void Clear();
    static engine::Material Load(std::string_view path);
};
