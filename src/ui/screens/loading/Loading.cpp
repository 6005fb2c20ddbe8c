/*
 * Runs the loading screen as a small state machine driven by Update and by replies from the web
 * account server. Start reads the timings, hooks the login event and sends "/init", whose handler
 * sends "/getRank" whether or not it succeeded. The full bar, the ranking reply, each login and,
 * once the bar is full, every frame all lead to TryLeave, the one place that decides to change
 * scene. barFull_, IsRequstData and left_ carry the state between them.
 */
#include "ui/screens/loading/Loading.h"

#include <algorithm>
#include <optional>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/UsedWordIds.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ClassObjectPool.h"
#include "framework/CommonFunc.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpManager.h"
#include "online/RetValue.h"
#include "profile/UserManager.h"
#include "ui/common/ScreenAnalytics.h"

std::string Loading::TableFailureMessage(const std::string& path, const std::string& reason) {
    std::string message = "The table " + path + " could not be loaded";
    // The reason is optional: without one the message goes straight from the table's path to the
    // closing lines.
    if (!reason.empty()) {
        message += ":\n" + reason;
    }
    return message + "\n\nThe game cannot start. Please reinstall it.";
}

bool Loading::ShowTableFailure() {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    // A missing CfgMgr does not count as a failure, so the screen then starts as usual.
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
    // Returning here leaves countDown at -1 and barFull_ false, so Update only adds up elapsed and
    // TryLeave is never reached.
    if (ShowTableFailure()) {
        return;
    }
    const engine::Settings& settings = engine::Settings::Global();
    // The member's current value is passed as the fallback, so a missing setting keeps the default
    // from the header.
    maxWaitSeconds = settings.GetFloat("loading.maxWaitSeconds", maxWaitSeconds);
    firstRunWaitSeconds = settings.GetFloat("loading.firstRunWaitSeconds", firstRunWaitSeconds);
    loadingTime = std::max(0.0f, settings.GetFloat("loading.barSeconds", loadingTime));
    // Zero starts the bar: Update skips the fill while countDown is negative.
    countDown = 0.0f;
    elapsed = 0.0f;
    if (engine::Text* label = loadingText.Get()) {
        label->SetText(LoadingLine());
    }
    Invoke("ChangeText", changeTextTime, [this] { ChangeText(); });
    ScreenAnalytics::Send("EnterLoading");
    if (UserManager::Ins != nullptr) {
        login_ = UserManager::Ins->OnLoginEvent.Connect([this] { OnLoginEvent(); });
    }
    // Cleared before the request goes out, so it cannot wipe the result of a reply.
    IsRequstData = false;
    Send("/init", &Loading::OnWebAccountInit);
}

void Loading::OnDisable() {
    // The connected callback holds a bare this, so it must not outlive the screen's active time.
    login_.Disconnect();
}

void Loading::ChangeText() {
    // Wraps round: with the four default entries the index runs 0, 1, 2, 3, 0. The list must not
    // be empty, as its size is the divisor.
    curTextIdx = (curTextIdx + 1) % static_cast<int>(loadingTextList.size());
    if (engine::Text* label = loadingText.Get()) {
        label->SetText(LoadingLine());
    }
    // Schedules itself again, one call per step, which keeps the dots cycling.
    Invoke("ChangeText", changeTextTime, [this] { ChangeText(); });
}

std::string Loading::LoadingLine() const {
    const bool inList = curTextIdx >= 0 && curTextIdx < static_cast<int>(loadingTextList.size());
    return CommonFunc::UIWord(kLoadingWord) + (inList ? loadingTextList[curTextIdx] : std::string());
}

void Loading::Update() {
    // Counts from the start of the screen, not from the full bar, so the fill time is part of both
    // wait limits.
    elapsed += engine::Time::DeltaTime();
    if (barFull_) {
        // The waits for the ranking and for a first run end on their own time too.
        TryLeave();
        return;
    }
    if (countDown < 0.0f) {
        return;
    }
    countDown += engine::Time::DeltaTime();
    // With loadingTime 5, a countDown of 2 sets the bar to 0.4; the first frame past 5 goes on to
    // the full-bar step below.
    if (countDown <= loadingTime) {
        if (engine::Slider* bar = progressBar.Get()) {
            bar->SetValue(countDown / loadingTime);
        }
        return;
    }
    countDown = -1.0f;
    // Must be set before OnLoginEvent, because TryLeave returns at once while the bar is not full.
    barFull_ = true;
    if (engine::Slider* bar = progressBar.Get()) {
        bar->SetValue(1.0f);
    }
    OnLoginEvent();
}

void Loading::Send(const std::string& path, void (Loading::*handler)(HttpCallBackArgs&)) {
    UserManager* hub = UserManager::Ins;
    // No handler runs in this case, so IsRequstData stays false and the screen leaves when its
    // time limit is reached.
    if (hub == nullptr || hub->Http == nullptr) {
        engine::Log::Error("Loading: no web account client for " + path);
        return;
    }
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    // The object comes from a pool, so it is emptied before this request's fields go in.
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    // The request runs on the hub; the reply must not reach a screen that has gone.
    engine::Handle<Loading> self(this);
    hub->Http->SendData(
        hub->Http->RealWebAccountUrl() + path,
        [self, handler](HttpCallBackArgs& args) {
            // The handle gives null once the screen is gone, which is why the lambda captures it
            // rather than this.
            if (Loading* screen = self.Get()) {
                (screen->*handler)(args);
            } else if (handler == &Loading::OnWebResponseRankList && UserManager::Ins != nullptr) {
                // The screen left before the ranking came: the profile still takes it.
                UserManager::Ins->SetRankList(UserManager::BuildRankList(args, false));
                UserManager::Ins->RefreshRankInfo();
            }
        },
        true, false, std::move(dic));
}

void Loading::OnWebAccountInit(HttpCallBackArgs& args) {
    // Without the server time the game still goes on: the ranking is asked for all the same, so
    // the screen can leave.
    std::optional<RetValue> reply;
    // reply stays empty after a transport error; that case and an error in the parsed reply share
    // the warning branch below.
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
        // The profile gets the list before OnLoginEvent, which may load the next scene straight
        // away.
        UserManager::Ins->SetRankList(list);
    }
    IsRequstData = true;
    OnLoginEvent();
}

void Loading::OnLoginEvent() {
    // This is only logged; TryLeave checks the flag itself, since the time limit can let the
    // screen go without it.
    if (!IsRequstData) {
        engine::Log::Info("IsRequstData 为 false");
    }
    TryLeave();
}

bool Loading::Restoring() const {
    const UserManager* hub = UserManager::Ins;
    return hub != nullptr && hub->IsRestoringProfile();
}

void Loading::ShowRestoring(bool shown) {
    ShowWaitLine(shown ? kRestoringWordId : 0);
}

void Loading::ShowWaitLine(int wordId) {
    engine::Text* text = restoringText.Get();
    if (text == nullptr) {
        return;
    }
    // TryLeave comes here every frame while waiting, so the text is looked up again only when the
    // word changes or the line was hidden.
    if (wordId != 0 && (wordId != waitLineWord_ || !text->node().activeSelf())) {
        text->SetText(CommonFunc::UIWord(wordId));
    }
    waitLineWord_ = wordId;
    text->node().SetActive(wordId != 0);
}

void Loading::TryLeave() {
    // left_ makes leaving a one-time step, although several events and every later frame can call
    // this.
    if (left_ || !barFull_) {
        return;
    }
    const bool restoring = Restoring();
    const bool done = IsRequstData && !restoring;
    if (restoring) {
        ShowWaitLine(elapsed < firstRunWaitSeconds ? kRestoringWordId : 0);
    } else {
        // The bar is full and the web account server has not answered yet.
        ShowWaitLine(IsRequstData ? 0 : kConnectingWord);
    }
    // With the defaults, a restore may hold the screen until 15 s and a missing ranking until 10
    // s. If a restore ends at 12 s with no ranking yet, the limit drops to 10 and the screen
    // leaves at once.
    const float limit = restoring ? firstRunWaitSeconds : maxWaitSeconds;
    if (!done && elapsed < limit) {
        return;
    }
    if (!done) {
        engine::Log::Info(restoring
                              ? "Loading: the profile is still being restored; the game goes on"
                              : "Loading: no ranking from the web account server yet; the game goes on");
    }
    // Set before the scene change, so a further call during it does nothing.
    left_ = true;
    EnterMainScene();
}

void Loading::EnterMainScene() {
    engine::Log::Info("进入主界面");
    ScreenAnalytics::Send("FinishLoading");
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->CancleLoadingAppOpenAD();
    }
    // Without a profile the player is treated as being on level 1 and goes to "Game".
    const bool firstLevel = UserManager::Ins == nullptr || UserManager::Ins->curLevelID == 1;
    engine::SceneManager::LoadScene(firstLevel ? "Game" : "MainScene");
}
