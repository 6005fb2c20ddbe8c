#pragma once
// What the browser tells a page about its network: a page sees no interfaces, only whether the
// browser thinks it is online (navigator.onLine). The page's main hands it to the Device as its
// network probe.

namespace engine::web {

bool BrowserIsOnline();

} // namespace engine::web
