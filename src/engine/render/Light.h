#pragma once
// A directional light on a node: it shines along the node's forward (+z). The renderer uses the
// first enabled one; with none, meshes get the ambient light only.

#include <vector>

#include "engine/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    Color color = Color::White();
    float intensity = 1.0f;

    // The first enabled light of the current engine, or null.
    static Light* main();
    static const std::vector<Light*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
