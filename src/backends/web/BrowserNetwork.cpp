/*
 * Asks the page's navigator.onLine through inline JavaScript and returns a bool.
 */
#include "backends/web/BrowserNetwork.h"

#include <emscripten/emscripten.h>

namespace engine::web {

bool BrowserIsOnline() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

} // namespace engine::web
