/*
 * Builds the services that outlive a single scene and takes the network and host parts down again.
 * The constructor puts the HTTP client and native host in place first and adds the manager
 * components after them, so a component that needs either while being added can find it. The
 * managers sit on nodes kept across scene loads; hub_ merely points at one of them and does not
 * own it.
 */
#include "scenes/AppServices.h"

#include <algorithm>
#include <chrono>

#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceGate.h"
#include "framework/PoolManager.h"
#include "framework/TimeSystem.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"
#include "storage/LocalDataMgr.h"

namespace {

// A page's failed loads each leave a line in the browser's console, and a player's phone pays for
// each: in the page one transfer tries a service that is not known to answer, and one that has
// stopped answering rests for a while (engine/net/ServiceGate.h).
std::unique_ptr<engine::HttpClient> MakeHttpClient() {
#if defined(__EMSCRIPTEN__)
    const engine::Settings& settings = engine::Settings::Global();
    // The gate's clock is a steady one, so resting times aren't upset when the device's wall clock
    // is changed.
    auto gate = std::make_unique<engine::ServiceGate>(engine::MakeHttpTransport(), [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    auto client = std::make_unique<engine::HttpClient>(std::move(gate),
                                                       settings.GetFloat("http.timeoutSeconds", 30.0f));
    // A negative setting is raised to 0 before the cast; as a size_t, -1 would turn into an
    // enormous limit. The default is 1,048,576 bytes.
    client->maxReplyBytes = static_cast<size_t>(std::max(settings.GetInt("http.maxReplyBytes", 1 << 20), 0));
    return client;
#else
    return std::make_unique<engine::HttpClient>();
#endif
}

} // namespace

AppServices::AppServices(engine::Engine& engine) : engine_(engine) {
    http_ = MakeHttpClient();
    http_->MakeCurrent();
    engine_.AddNetworkPoll(*http_);
    host_ = std::make_shared<bridge::DesktopNativeHost>(
        bridge::DesktopNativeHost::ConfigFromSettings(engine::Settings::Global(), engine::Device::Global()));
    engine::NativeHost::Install(host_);
    host_->Attach(engine_);

    engine::Node* managers = engine::Node::Create("Managers");
    engine::DontDestroyOnLoad(managers);
    managers->AddComponent<CfgMgr>();
    managers->AddComponent<PoolManager>();
    managers->AddComponent<TimeSystem>();
    managers->AddComponent<ServerDataMgr>();
    managers->AddComponent<DataSaveManager>();
    managers->AddComponent<LocalDataMgr>();
    hub_ = managers->AddComponent<UserManager>();
    engine::Node* bridge = engine::Node::Create("AllSdkManager");
    engine::DontDestroyOnLoad(bridge);
    bridge->AddComponent<AllSdkManager>();
}

// Undoes the registrations while http_ and host_ still exist, since members are destroyed only
// after this body. Without the last call the engine would keep polling a destroyed client.
AppServices::~AppServices() {
    host_->Detach();
    engine::NativeHost::Install(nullptr);
    engine_.RemoveNetworkPoll(*http_);
}

// A missing CfgMgr counts as not loaded, so callers need no null check of their own.
bool AppServices::TablesLoaded() const {
    return CfgMgr::Instance.Get() != nullptr && !CfgMgr::Instance->IsLoadFailed();
}
