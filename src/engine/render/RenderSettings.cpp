/*
 * Holds one settings object, built on first use; Reset assigns over it in place, so references
 * from Global() stay valid.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Global() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Global() = RenderSettings();
}

} // namespace engine
