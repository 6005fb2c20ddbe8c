#pragma once
// What the first scene sets up for the whole run, shared by the game and the tools: the HTTP client
// on the frame loop, the desktop native host (off the phone), and the long-lived objects kept
// across scenes — the tables (CfgMgr), the pool, the ticker, the game server client, the store
// (DataSaveManager and LocalDataMgr), the profile hub with its web account client, and the bridge.
//
// Make it after the engine and before the first scene loads; destroy it before the engine.

#include <memory>

namespace engine {
class Engine;
class HttpClient;
} // namespace engine
namespace bridge {
class DesktopNativeHost;
} // namespace bridge

class UserManager;

class AppServices {
public:
    explicit AppServices(engine::Engine& engine);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // False when a table failed to load (the error line names it): no race may start.
    bool TablesLoaded() const;
    UserManager& Hub() const { return *hub_; }
    engine::HttpClient& Http() const { return *http_; }
    bridge::DesktopNativeHost& NativeHost() const { return *host_; }

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::HttpClient> http_;
    std::shared_ptr<bridge::DesktopNativeHost> host_;
    UserManager* hub_ = nullptr;
};
