/*
 * Runs the start-up screen and leaves it once two things have happened: the progress bar has run
 * its time and the ranking request has been answered. Start opens both paths; Update drives the
 * bar, while the two web requests follow each other, "/init" and then "/getRank". Both paths end
 * in OnLoginEvent, which reads countDown and IsRequstData and goes on to EnterMainScene when both
 * are ready. A table that failed to load stops all this before it begins.
 */
#include "ui/loading/Loading.h"

#include <optional>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "framework/ClassObjectPool.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpManager.h"
#include "online/RetValue.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/ScreenAnalytics.h"

std::string Loading::TableFailureMessage(const std::string& path, const std::string& reason) {
    std::string message = "The table " + path + " could not be loaded";
    if (!reason.empty()) {
        message += ":\n" + reason;
    }
    return message + "\n\nThe game cannot start. Please reinstall it.";
}

// True means that the failure is being reported and Start must go no further. A null config
// manager counts as no failure.
bool Loading::ShowTableFailure() {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr || !cfg->IsLoadFailed()) {
        return false;
    }
    engine::Log::Error("Loading: the table " + cfg->FailedCfgPath() +
                       " failed to load; the game does not start");
    if (engine::Text* message = messageText.Get()) {
        message->SetText(TableFailureMessage(cfg->FailedCfgPath(), cfg->FailedReason()));
        message->node().SetActive(true);
    }
    if (engine::Text* label = loadingText.Get()) {
        label->node().SetActive(false);
    }
    if (engine::Slider* bar = progressBar.Get()) {
        bar->node().SetActive(false);
    }
    return true;
}

void Loading::Start() {
    if (ShowTableFailure()) {
        return;
    }
    // Zero sets the bar going, since Update does nothing while countDown is negative.
    countDown = 0.0f;
    Invoke("ChangeText", changeTextTime, [this] { ChangeText(); });
    ScreenAnalytics::Send("EnterLoading");
    if (UserManager::Ins != nullptr) {
        login_ = UserManager::Ins->OnLoginEvent.Connect([this] { OnLoginEvent(); });
    }
    IsRequstData = false;
    Send("/init", &Loading::OnWebAccountInit);
}

void Loading::OnDisable() {
    // The callback holds a bare this, so the connection must not outlast the screen.
    login_.Disconnect();
}

void Loading::ChangeText() {
    // Steps round the list: with three texts the index runs 0, 1, 2, 0. The list must hold at
    // least one text, as its size is the divisor.
    curTextIdx = (curTextIdx + 1) % static_cast<int>(loadingTextList.size());
    if (engine::Text* label = loadingText.Get()) {
        label->SetText(loadingTextList[curTextIdx]);
    }
    // Each call books the next one, which keeps the texts turning.
    Invoke("ChangeText", changeTextTime, [this] { ChangeText(); });
}

void Loading::Update() {
    if (countDown < 0.0f) {
        return;
    }
    countDown += engine::Time::DeltaTime();
    if (countDown <= loadingTime) {
        if (engine::Slider* bar = progressBar.Get()) {
            bar->SetValue(countDown / loadingTime);
        }
        return;
    }
    // -1 marks the bar as finished. It stops further updates, and OnLoginEvent compares with
    // exactly this value, so it has to be set before the call below and the two places must agree.
    countDown = -1.0f;
    if (engine::Slider* bar = progressBar.Get()) {
        bar->SetValue(1.0f);
    }
    OnLoginEvent();
}

void Loading::Send(const std::string& path, void (Loading::*handler)(HttpCallBackArgs&)) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || hub->Http == nullptr) {
        engine::Log::Error("Loading: no web account client for " + path);
        return;
    }
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    // The parameters come from a pool and may still hold entries of an earlier request.
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    // The request runs on the hub; the reply must not reach a screen that has gone.
    engine::Handle<Loading> self(this);
    hub->Http->SendData(
        hub->Http->RealWebAccountUrl() + path,
        [self, handler](HttpCallBackArgs& args) {
            if (Loading* screen = self.Get()) {
                (screen->*handler)(args);
            }
        },
        true, false, std::move(dic));
}

void Loading::OnWebAccountInit(HttpCallBackArgs& args) {
    // Without the server time the game still goes on: the ranking is asked for all the same, so
    // the screen can leave.
    std::optional<RetValue> reply;
    // A request can fail in transport, which leaves reply empty, or carry an error inside a parsed
    // answer. Both end in the warning below.
    if (!args.HasError) {
        reply = RetValue::Parse(args.Value);
    }
    if (!reply || reply->HasError) {
        engine::Log::Warning("Loading: \"/init\" failed; the server time stays 0");
    } else {
        const int64_t time = RetValue::ServerTimeOf(reply->Value);
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->serverTime = time;
        }
        engine::Log::Info("serverTime ===" + std::to_string(time));
    }
    Send("/getRank", &Loading::OnWebResponseRankList);
}

void Loading::OnWebResponseRankList(HttpCallBackArgs& args) {
    const RankList list = UserManager::BuildRankList(args, false);
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->SetRankList(list);
    }
    // Set without a look at args.HasError, so a failed ranking request does not keep the player on
    // this screen.
    IsRequstData = true;
    OnLoginEvent();
}

// Reached from three places: the hub's login event, the end of the bar and the ranking reply. A
// call that comes too early does nothing, and a later one finds both conditions met.
void Loading::OnLoginEvent() {
    if (!IsRequstData) {
        engine::Log::Info("IsRequstData 为 false");
        return;
    }
    if (countDown == -1.0f) {
        EnterMainScene();
    }
}

void Loading::EnterMainScene() {
    engine::Log::Info("进入主界面");
    ScreenAnalytics::Send("FinishLoading");
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->CancleLoadingAppOpenAD();
    }
    // A player on level 1 goes straight into the game scene, any other level to the main scene. No
    // hub is treated like level 1.
    const bool firstLevel = UserManager::Ins == nullptr || UserManager::Ins->curLevelID == 1;
    engine::SceneManager::LoadScene(firstLevel ? "Game" : "MainScene");
}
