// The store's file reader: whatever the file holds (a damaged database, another file, noise), the
// store opens (moving a bad file aside) or refuses, and every value it loaded reads back.
#include "FuzzSupport.h"
#include "engine/store/Prefs.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const auto dir = fuzz::ScratchDir() / "store";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Prefs prefs;
    if (prefs.Open(path)) {
        for (const char* key : {"isNewInstall", "Gold", "UserName", "lastLevel", "a", ""}) {
            (void)prefs.GetInt(key);
            (void)prefs.GetFloat(key);
            (void)prefs.GetString(key);
        }
        prefs.SetInt("Gold", 5);
        (void)prefs.Flush();
    }
    return 0;
}
