#include "scenes/AppServices.h"

#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "framework/PoolManager.h"
#include "framework/TimeSystem.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"
#include "storage/LocalDataMgr.h"

AppServices::AppServices(engine::Engine& engine) : engine_(engine) {
    http_ = std::make_unique<engine::HttpClient>();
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

AppServices::~AppServices() {
    host_->Detach();
    engine::NativeHost::Install(nullptr);
    engine_.RemoveNetworkPoll(*http_);
}

bool AppServices::TablesLoaded() const {
    return CfgMgr::Instance.Get() != nullptr && !CfgMgr::Instance->IsLoadFailed();
}
