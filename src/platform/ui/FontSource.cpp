#include "platform/ui/FontSource.h"

namespace engine {

namespace {
std::unique_ptr<FontSource>& Slot() {
    static std::unique_ptr<FontSource> source;
    return source;
}
bool& MissingReported() {
    static bool reported = false;
    return reported;
}
} // namespace

bool FontSource::FirstMissingReport() {
    const bool first = !MissingReported();
    MissingReported() = true;
    return first;
}

FontSource* FontSource::Global() {
    return Slot().get();
}

void FontSource::SetGlobal(std::unique_ptr<FontSource> source) {
    Slot() = std::move(source);
    MissingReported() = false;
}

} // namespace engine
