#include "engine/ui/TextLanguage.h"

namespace engine {

namespace {
// Main thread only, like every UI text.
TextLanguage& Current() {
    static TextLanguage language = TextLanguage::English;
    return language;
}
} // namespace

TextLanguage CurrentTextLanguage() {
    return Current();
}

void SetTextLanguage(TextLanguage language) {
    Current() = language;
}

} // namespace engine
