/*
 * Reads and writes the current engine's screen, with a default-built Screen supplying the values
 * when no engine runs.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

int Screen::Width() {
    const Engine* e = Engine::Current();
    return e != nullptr ? e->screen().width : Screen{}.width;
}
int Screen::Height() {
    const Engine* e = Engine::Current();
    return e != nullptr ? e->screen().height : Screen{}.height;
}
float Screen::Dpi() {
    const Engine* e = Engine::Current();
    return e != nullptr ? e->screen().dpi : Screen{}.dpi;
}
void Screen::SetSize(int width, int height) {
    // Both sizes must be positive or neither is stored: 0 by 800 leaves the old width and height.
    if (Engine* e = Engine::Current(); e != nullptr && width > 0 && height > 0) {
        e->screen().width = width;
        e->screen().height = height;
    }
}

} // namespace engine
