// Calls from the native layer into the bridge: a method (one of the bridge's, or any name) and one
// string argument, then a frame. The first byte picks the method; 255 takes the name from the
// first line of the rest.
#include "FuzzSupport.h"
#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "bridge/NativeContract.h"
#include "engine/core/Core.h"
#include "engine/native/NativeReceiver.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/Loom.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"

namespace native = bridge::native;

namespace {

constexpr const char* kMethods[] = {
    native::kGetUserId,
    native::kOnRewardCallbackFromJava,
    native::kShareCallback,
    native::kOnFacebookShare,
    native::kOnAppOpenShow,
    native::kOnAppOpenHide,
    native::kOnGotGoogleMailFromAndroid,
};

// The first scene's long-lived objects, once per process; the game server client in local mode.
struct World {
    World() {
        engine::PlayerPrefs::Install(&store);
        Loom::ResetForTests();
        bridge::DesktopNativeHost::Config config;
        config.userId = "desk-1";
        host = std::make_shared<bridge::DesktopNativeHost>(config);
        host->Attach(engine);
        engine::NativeHost::Install(host);
        auto* node = engine::Node::Create("Managers", nullptr);
        auto* server = node->AddComponent<ServerDataMgr>();
        server->IsUseLocal = true;
        node->AddComponent<DataSaveManager>();
        node->AddComponent<UserManager>();
        engine::Node::Create(native::kBridgeObject, nullptr)->AddComponent<AllSdkManager>();
        engine.Step(0.05);
    }
    engine::Prefs store; // in memory
    engine::Engine engine;
    std::shared_ptr<bridge::DesktopNativeHost> host;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static World* world = new World(); // lives as long as the process
    if (size == 0) {
        return 0;
    }
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    std::string method;
    constexpr size_t kMethodCount = sizeof kMethods / sizeof kMethods[0];
    if (data[0] < 255) {
        method = kMethods[data[0] % kMethodCount];
    } else {
        const size_t line = rest.find('\n');
        method = std::string(rest.substr(0, line));
        rest = line == std::string_view::npos ? std::string_view{} : rest.substr(line + 1);
    }
    engine::NativeReceiver::Global().Send(native::kBridgeObject, method, std::string(rest));
    world->engine.Step(0.05);
    return 0;
}
