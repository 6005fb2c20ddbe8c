// boot --seconds T: the long-lived objects of the first scene (tables, game server client, store,
// profile hub with its web account client, bridge with the desktop native host, main-thread queue,
// pool, ticker), the frame loop in real time at 60 frames a second for T seconds, and the loading
// screen's start-up requests ("/init", then "/getRank", whose ranking goes to the hub). Then one JSON
// object on stdout: every profile key with its field's value, the language, the server time, whether
// the login finished, the ranking, and the first-run marker the run leaves in the store
// ("isNewInstallMarker", 0 or 1).
// --vote COUNTRY:N casts N votes for the country halfway through, as the vote box does (the score is
// spent, "/rank" is sent, and a vote the server takes refreshes the ranking).
// --buy ITEM buys that shop item with gold halfway through, as the shop's buy box does; the report
// then has "bought" (true when the purchase went through: not owned yet and enough gold). An item
// that is not in the shop table, or is not sold for gold, is an error (exit 1).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/ClassObjectPool.h"
#include "framework/PoolManager.h"
#include "framework/TimeSystem.h"
#include "online/HttpManager.h"
#include "online/RetValue.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "scenes/AppServices.h"
#include "storage/DataSaveManager.h"

namespace {

// The loading screen's requests, as it sends them when it starts.
void SendInit(UserManager& hub);

void SendGetRank(UserManager& hub) {
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    hub.Http->SendData(
        hub.Http->RealWebAccountUrl() + "/getRank",
        [](HttpCallBackArgs& args) {
            if (UserManager::Ins != nullptr) {
                UserManager::Ins->SetRankList(UserManager::BuildRankList(args, false));
            }
        },
        true, false, std::move(dic));
}

void SendInit(UserManager& hub) {
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    hub.Http->SendData(
        hub.Http->RealWebAccountUrl() + "/init",
        [](HttpCallBackArgs& args) {
            UserManager* hub = UserManager::Ins;
            if (hub == nullptr) {
                return;
            }
            // A failed or unreadable "/init" leaves the server time at 0; the ranking is asked for anyway.
            const auto reply = args.HasError ? std::nullopt : RetValue::Parse(args.Value);
            if (reply && !reply->HasError) {
                const auto value = engine::ParseJson(
                    reply->Value.is_string() ? reply->Value.get<std::string>() : reply->Value.dump());
                int64_t serverTime = 0;
                if (value && value->is_object() && value->contains("ServerTime")) {
                    const engine::Json& time = (*value)["ServerTime"];
                    const std::string text = time.is_string() ? time.get<std::string>() : time.dump();
                    try {
                        size_t used = 0;
                        serverTime = std::stoll(text, &used);
                        if (used != text.size()) {
                            serverTime = 0;
                        }
                    } catch (const std::exception&) {
                        serverTime = 0;
                    }
                }
                hub->serverTime = serverTime;
                engine::Log::Info("serverTime ===" + std::to_string(serverTime));
            }
            SendGetRank(*hub);
        },
        true, false, std::move(dic));
}

engine::Json Profile(const UserManager& hub) {
    engine::Json out = engine::Json::object();
    out["curLevelID"] = hub.curLevelID;
    out["myCountryID"] = hub.myCountryID();
    out["musicProgress"] = hub.musicProgress;
    out["isEffectOn"] = hub.isEffectOn;
    out["isShakeOn"] = hub.isShakeOn;
    out["usingBallSkinID"] = hub.usingBallSkinID;
    out["goldCnt"] = hub.goldCnt;
    out["haveMallItemIDList"] = hub.haveMallItemIDList;
    out["usingRoadSkinID"] = hub.usingRoadSkinID;
    out["contributionScore"] = hub.contributionScore;
    out["haveVoteCnt"] = hub.haveVoteCnt;
    out["tryPlayBallSkin"] = hub.tryPlayBallSkin;
    out["tryPlayRoadSkin"] = hub.tryPlayRoadSkin;
    out["shieldCnt"] = hub.shieldCnt;
    out["recoverCntInGame"] = hub.recoverCntInGame;
    out["noADStopTime"] = hub.noADStopTime;
    out["recoverLimitlessStopTime"] = hub.recoverLimitlessStopTime;
    out["playGameTime"] = hub.playGameTime;
    out["haveShowItemIDList"] = hub.haveShowItemIDList;
    out["shareCnt"] = hub.shareCnt;
    out["watchADItemCntList"] = hub.watchADItemCntList;
    out["haveBackMain"] = hub.haveBackMain;
    out["haveVoteInGame"] = hub.haveVoteInGame;
    out["haveVoteInMain"] = hub.haveVoteInMain;
    out["maxGoldCnt"] = hub.maxGoldCnt;
    out["noInterstitialADCnt"] = hub.noInterstitialADCnt;
    out["languageID"] = static_cast<int>(hub.languageID);
    out["serverTime"] = hub.serverTime;
    out["isLoginFinish"] = hub.isLoginFinish;
    engine::Json ranks = engine::Json::array();
    for (const RankItemData& row : hub.rankDataList) {
        ranks.push_back({{"rank", row.rank}, {"countryID", row.countryID}, {"vote", row.vote}});
    }
    out["rankDataList"] = std::move(ranks);
    return out;
}

} // namespace

int BootCommand(const std::vector<std::string>& args) {
    double seconds = 3.0;
    int voteCountry = 0;
    int votes = 0;
    int buyItem = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seconds" && i + 1 < args.size()) {
            try {
                seconds = std::stod(args[++i]);
            } catch (const std::exception&) {
                seconds = -1.0;
            }
        } else if (args[i] == "--vote" && i + 1 < args.size()) {
            if (std::sscanf(args[++i].c_str(), "%d:%d", &voteCountry, &votes) != 2 || votes <= 0) {
                seconds = -1.0;
            }
        } else if (args[i] == "--buy" && i + 1 < args.size()) {
            if (std::sscanf(args[++i].c_str(), "%d", &buyItem) != 1 || buyItem <= 0) {
                seconds = -1.0;
            }
        } else {
            seconds = -1.0;
        }
    }
    if (!(seconds >= 0.0)) {
        std::fprintf(stderr,
                     "usage: rollway-sim [options] boot --seconds T [--vote COUNTRY:N] [--buy ITEM]\n");
        return 2;
    }

    engine::Settings& settings = engine::Settings::Global();
    // The player's store of the data folder (--data DIR), as the game opens it.
    engine::PlayerPrefs::Install(nullptr);
    // As the game does, a store that cannot be opened (a full or read-only disk) still runs: with
    // what could be read of it, in memory, trying the file again on every flush.
    if (!engine::PlayerPrefs::Open(settings.StoreFilePath())) {
        engine::Log::Warning("boot: the store " + settings.StoreFilePath() +
                             " is not writable; going on in memory");
    }
    engine::Device::Global().SetDataFolder(settings.GetString("prefs.path"));

    int code = 0;
    {
        engine::Engine engine;
        AppServices services(engine);
        UserManager* hub = &services.Hub();

        if (!services.TablesLoaded()) {
            engine::Log::Error("boot: the tables did not load");
            code = 1;
        } else {
            SendInit(*hub);
            engine::SystemClock clock;
            engine.targetFrameRate = 60;
            const double start = clock.Now();
            bool voted = votes == 0;
            bool shopped = buyItem == 0;
            std::optional<bool> bought;
            engine.Run(clock, [&] {
                if (!voted && clock.Now() - start >= seconds / 2) {
                    voted = true;
                    hub->VoteCountry(voteCountry, votes, nullptr);
                }
                if (!shopped && clock.Now() - start >= seconds / 2) {
                    shopped = true;
                    const CfgMgr* cfg = CfgMgr::Instance.Get();
                    const auto item = cfg != nullptr ? cfg->mallItemCfgDic.Get(buyItem) : nullptr;
                    if (item == nullptr || item->itemType != 1) {
                        engine::Log::Error("boot: the shop sells no item " + std::to_string(buyItem) +
                                           " for gold");
                        code = 1;
                    } else {
                        bought = hub->BuyMallItemWithGold(*item);
                    }
                }
                return clock.Now() - start >= seconds;
            });
            engine::Json out = Profile(*hub);
            if (bought) {
                out["bought"] = *bought;
            }
            // What the store closes with: a quit keeps even a value not yet flushed.
            out["isNewInstallMarker"] = engine::PlayerPrefs::GetInt("isNewInstall", 0) == 1 ? 1 : 0;
            std::printf("%s\n", out.dump(-1, ' ', false, engine::Json::error_handler_t::replace).c_str());
        }
    }
    engine::PlayerPrefs::Close();
    return code;
}
