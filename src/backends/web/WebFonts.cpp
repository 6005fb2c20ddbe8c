// The browser's font source: stb_truetype over the default faces (the page packs them cut down).
#include "backends/web/StbFontSource.h"

namespace engine {

std::unique_ptr<FontSource> CreateDefaultFontSource(const Resources& resources) {
    return StbFontSource::CreateDefault(resources);
}

} // namespace engine
