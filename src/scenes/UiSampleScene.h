#pragma once
// "UiSample": a settings-like pop-up over the menus' sky that shows every shared UI piece in the
// language in use (panel with title, close, icon and text buttons, switches, slider, progress
// bar, badges, digits, coin and gem counters, ball icons and the finger hint). Registered with
// the gallery as "Sample".

void RegisterUiSampleScene();
