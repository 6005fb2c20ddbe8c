// The page's later packages (index.html) as the engine sees them (engine/LaterAssets.h): packages
// are coming while Module.laterPending is above 0, and Module.laterArrivals counts those that came.
#include <emscripten.h>

#include "engine/LaterAssets.h"

namespace {

EM_JS(int, LaterPending, (), { return Module.laterPending | 0; });
EM_JS(int, LaterArrivals, (), { return Module.laterArrivals | 0; });

bool Coming() {
    return LaterPending() > 0;
}

unsigned Arrivals() {
    return static_cast<unsigned>(LaterArrivals());
}

// Installed before main: the first picture the game asks for already knows.
const bool installed = (engine::later::Install(&Coming, &Arrivals), true);

} // namespace
