// The settings file: any text loads or is refused with the built-in settings kept.
#include "FuzzSupport.h"
#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    engine::Settings settings;
    if (settings.LoadText(fuzz::Text(data, size), "fuzz settings")) {
        (void)settings.GetString("gameServer.ipPort");
        (void)settings.GetInt("http.timeoutSeconds");
        (void)settings.GetFloat("bridge.userIdDelaySeconds");
        (void)settings.GetBool("prefs.readOnly");
    }
    return 0;
}
