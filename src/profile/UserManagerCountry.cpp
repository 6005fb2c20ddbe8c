// UserManager: the country competition — the player's country, votes, and the country ranking
// built from the web account server's "/getRank" reply.

#include <algorithm>
#include <limits>
#include <optional>

#include "config/CfgMgr.h"
#include "framework/ClassObjectPool.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpManager.h"
#include "online/RetValue.h"
#include "online/ServerDataTypes.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"

namespace {

// The size to fill up to, not a cap: a reply with more countries keeps them all.
constexpr size_t kRankingSize = 10;
// Room for every country: the list is not reallocated while it is filled.
constexpr size_t kRankRoom = 500;

// A JSON integer that fits an int.
std::optional<int> IntMember(const engine::Json& entry, const char* name) {
    const auto it = entry.find(name);
    if (it == entry.end()) {
        // An absent member counts as 0, whereas one of the wrong type, null included, makes the
        // read fail.
        return 0;
    }
    if (!it->is_number_integer()) {
        return std::nullopt;
    }
    // Read wide first, so that 3000000000 is refused by the range check and not cut to 32 bits.
    const auto value = it->get<long long>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// The reply's "Ranks"; nothing when the reply does not have the expected shape.
std::optional<RankList> ReadRankList(const engine::Json& reply) {
    RankList list;
    const auto ranks = reply.find("Ranks");
    if (ranks == reply.end() || ranks->is_null()) {
        // Missing or null "Ranks" is a valid empty list, not a failure, so BuildRankList goes on
        // to fill it from the country table.
        return list;
    }
    if (!ranks->is_array()) {
        return std::nullopt;
    }
    for (const engine::Json& entry : *ranks) {
        if (!entry.is_object()) {
            return std::nullopt;
        }
        const auto country = IntMember(entry, "CountryType");
        const auto integral = IntMember(entry, "Integral");
        // One unreadable entry rejects the whole reply, so a partly read ranking is not shown.
        if (!country || !integral) {
            return std::nullopt;
        }
        list.Ranks.push_back(RankData{*country, *integral});
    }
    return list;
}

// Appends countries of the table that are not listed yet, with 0 votes, up to ten entries.
void TopUp(RankList& list) {
    CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        return;
    }
    for (const auto& [id, row] : cfg->countryNameCfgDic) {
        // Tested before an append: a reply with 3 countries gains up to 7, one with 12 gains none.
        if (list.Ranks.size() >= kRankingSize) {
            break;
        }
        // Without this check a country from the reply could appear a second time with 0 votes.
        const bool listed = std::any_of(list.Ranks.begin(), list.Ranks.end(),
                                        [id = id](const RankData& r) { return r.CountryType == id; });
        if (!listed) {
            list.Ranks.push_back(RankData{id, 0});
        }
    }
}

} // namespace

void UserManager::SelectedCountry(int flagId) {
    // The country is set and saved before the box opens, so its handlers already see the new one.
    SetMyCountryID(flagId);
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetIntDataWithKey("myCountryID", flagId);
    }
    ShowJoinCountryBox(flagId);
}

void UserManager::VoteCountry(int id, int vote, const std::function<void(const CountryRankInfo&)>& callback) {
    (void)callback;
    // A negative vote would turn spent votes back into score.
    if (vote < 0 || contributionScore - vote < 0) {
        return;
    }
    // The score is spent before the request is sent, so a second vote made while the reply is
    // pending cannot use the same points.
    ChangeHaveVoteCnt(vote);
    ChangeContributionScore(-vote);
    if (Http == nullptr) {
        return;
    }
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    // The parameters come from a pool, so values left from an earlier use must go first.
    dic->Clear();
    dic->Set("Country", id);
    dic->Set("AddIntegral", vote);
    // The request runs on this hub and stops with it, so the reply never finds it gone.
    Http->SendData(
        Http->RealWebAccountUrl() + "/rank",
        [this, vote](HttpCallBackArgs& args) {
            if (args.HasError) {
                // Every retry failed: the spent score must not vanish.
                ChangeContributionScore(vote);
                // Undoes the other half of the vote: a score of 10 and a vote of 3 left 7, and
                // after the failure the score is 10 again and the count is back down by 3.
                ChangeHaveVoteCnt(-vote);
            }
            // After a failure this returns at once, so no new ranking is requested.
            OnResponseRank(args);
        },
        true, false, std::move(dic));
}

void UserManager::RequestRankDataList() {
    if (Http == nullptr) {
        return;
    }
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    Http->SendData(
        Http->RealWebAccountUrl() + "/getRank",
        [this](HttpCallBackArgs& args) { OnWebResponseRankList(args); }, true, false, std::move(dic));
}

void UserManager::OnResponseRank(HttpCallBackArgs& args) {
    if (args.HasError) {
        return;
    }
    engine::Log::Error("5555555555555555");
    // The ranking is fetched anew from the server; the vote is not added to rankDataList locally.
    RequestRankDataList();
}

void UserManager::OnWebResponseRankList(HttpCallBackArgs& args) {
    // The list is replaced before the event, because handlers get no argument and have to read
    // rankDataList.
    SetRankList(BuildRankList(args, true));
    OnRefreshRankInfoEvent();
}

RankList UserManager::DefaultRankList(size_t count) {
    RankList list;
    CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        return list;
    }
    for (const auto& [id, row] : cfg->countryNameCfgDic) {
        // Checked before appending, so a count of 0 gives an empty list; a table shorter than
        // count gives what it has.
        if (list.Ranks.size() >= count) {
            break;
        }
        list.Ranks.push_back(RankData{id, 0});
    }
    return list;
}

RankList UserManager::BuildRankList(const HttpCallBackArgs& args, bool logEntries) {
    if (logEntries) {
        engine::Log::Error("=====================");
    }
    if (args.HasError) {
        return DefaultRankList(kRankingSize);
    }
    // The text is parsed twice: RetValue supplies the reply's own error flag, and the plain JSON
    // gives access to "Ranks", which stands beside it at the top level.
    const std::optional<RetValue> retValue = RetValue::Parse(args.Value);
    const std::optional<engine::Json> reply = engine::ParseJson(args.Value);
    if (logEntries) {
        engine::Log::Error("=====================" + engine::Log::Excerpt(args.Value));
    }
    if (!retValue || !reply || !reply->is_object()) {
        // The loading screen waits for a ranking: a reply it cannot read counts as a failed request.
        engine::Log::Warning(
            "UserManager: the ranking reply is not the expected JSON; using the default ranking");
        return DefaultRankList(kRankingSize);
    }
    // This is the server's own error flag, unlike args.HasError above, which reports that the
    // request failed.
    if (retValue->HasError) {
        return {};
    }
    if (logEntries) {
        engine::Log::Error("retValue.Value=====================" + engine::Log::Excerpt(args.Value));
    }
    std::optional<RankList> list = ReadRankList(*reply);
    if (!list) {
        engine::Log::Warning(
            "UserManager: the ranking reply's Ranks are not the expected JSON; using the default "
            "ranking");
        return DefaultRankList(kRankingSize);
    }
    if (logEntries) {
        for (const RankData& entry : list->Ranks) {
            engine::Log::Error("rankList.Ranks" + std::to_string(entry.CountryType));
            engine::Log::Error("rankList.Ranks" + std::to_string(entry.Integral));
        }
    }
    // Removal has to come before the top-up so that freed places are filled again: ten entries
    // with one country 0 shrink to nine and grow back to ten.
    std::erase_if(list->Ranks, [](const RankData& r) { return r.CountryType == 0; });
    TopUp(*list);
    // The list sits inside an optional, so without the move the return would copy it.
    return std::move(*list);
}

void UserManager::SetRankList(const RankList& rankList) {
    rankDataList.clear();
    rankDataList.reserve(kRankRoom);
    RankList sorted = rankList;
    // The strict comparison leaves equal votes in their incoming order. Votes of 5, 9 and 9 become
    // 9, 9, 5 with ranks 1, 2 and 3, and the 9 that came first gets rank 1.
    std::stable_sort(sorted.Ranks.begin(), sorted.Ranks.end(),
                     [](const RankData& a, const RankData& b) { return a.Integral > b.Integral; });
    for (size_t i = 0; i < sorted.Ranks.size(); ++i) {
        const RankData& entry = sorted.Ranks[i];
        // The constructor takes id, votes, rank, while the struct declares rank first; the + 1
        // makes the best rank 1.
        rankDataList.emplace_back(entry.CountryType, entry.Integral, static_cast<int>(i) + 1);
    }
}
