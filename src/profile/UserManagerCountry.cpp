// UserManager: the country competition — the player's country, votes, and the country ranking
// built from the web account server's "/getRank" reply.
//
// A vote is spent before the server has it, so it must reach the server exactly once whatever
// happens to the reply or to the app: it carries an id of its own ("voteId") that the server counts
// once, and it stays in the vote journal of the local store from before its first attempt until the
// server answers. A vote whose answer never came (lost reply, quit, kill) is sent again with the same
// id at the next start; only a refusal from the server gives the score back.

#include <algorithm>
#include <limits>
#include <optional>

#include "config/CfgMgr.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/ClassObjectPool.h"
#include "framework/Utils.h"
#include "online/DeviceUtil.h"
#include "online/HttpCallBackArgs.h"
#include "online/HttpManager.h"
#include "online/RetValue.h"
#include "online/ServerDataTypes.h"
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

using engine::PlayerPrefs;
using JournalledVote = UserManager::JournalledVote;

// The server could not use its store: it has not looked at the vote, so it is not a refusal.
constexpr int kStoreUnavailable = 5;

void WriteVoteJournal(const std::vector<JournalledVote>& votes) {
    engine::Json list = engine::Json::array();
    for (const JournalledVote& vote : votes) {
        list.push_back({{"voteId", vote.voteId}, {"Country", vote.country}, {"AddIntegral", vote.amount}});
    }
    // Not flushed here: the caller's next counter change flushes it with the score.
    PlayerPrefs::SetString(UserManager::kVoteJournalKey, list.dump());
}

void Journal(const JournalledVote& vote) {
    std::vector<JournalledVote> votes = UserManager::ReadVoteJournal();
    votes.push_back(vote);
    WriteVoteJournal(votes);
}

void Unjournal(const std::string& voteId) {
    std::vector<JournalledVote> votes = UserManager::ReadVoteJournal();
    std::erase_if(votes, [&](const JournalledVote& v) { return v.voteId == voteId; });
    WriteVoteJournal(votes);
}

// The server's answer refuses the vote: a reply frame with HasError, on an error status or not.
// No reply, a reply that is not our frame (a proxy's error page) or a server that could not reach
// its store says nothing about the vote.
bool IsRefusal(const HttpCallBackArgs& args) {
    const std::string& text = args.HasError ? args.ErrorBody : args.Value;
    if (args.HasError && args.Status == 0) {
        return false;
    }
    const std::optional<RetValue> reply = RetValue::Parse(text);
    return reply && reply->HasError && reply->ErrorCode != kStoreUnavailable;
}

} // namespace

std::vector<JournalledVote> UserManager::ReadVoteJournal() {
    std::vector<JournalledVote> votes;
    const std::string text = PlayerPrefs::GetString(kVoteJournalKey);
    if (text.empty()) {
        return votes;
    }
    const std::optional<engine::Json> list = engine::ParseJson(text);
    if (!list || !list->is_array()) {
        engine::Log::Error("UserManager: the vote journal is damaged and is not read: " +
                           engine::Log::Excerpt(text));
        return votes;
    }
    for (const engine::Json& entry : *list) {
        const auto id = entry.is_object() ? entry.find("voteId") : entry.end();
        const auto country = entry.is_object() ? IntMember(entry, "Country") : std::nullopt;
        const auto amount = entry.is_object() ? IntMember(entry, "AddIntegral") : std::nullopt;
        if (id == entry.end() || !id->is_string() || !country || !amount || *amount < 0) {
            engine::Log::Error("UserManager: a vote journal entry is damaged and is skipped: " +
                               engine::Log::Excerpt(entry.dump()));
            continue;
        }
        votes.push_back({id->get<std::string>(), *country, *amount});
    }
    return votes;
}

// "<device id>-<series>-<n>". The series is the time the counter was started: a store that was
// lost and made anew starts a new series, so its first votes never take the ids of counted ones.
std::string UserManager::NextVoteId() {
    std::string series = PlayerPrefs::GetString(kVoteIdSeriesKey);
    int counter = PlayerPrefs::GetInt(kVoteIdCounterKey, 0);
    if (series.empty() || counter == std::numeric_limits<int>::max()) {
        series = std::to_string(FrameWork::Utils::GetTime());
        counter = 0;
        PlayerPrefs::SetString(kVoteIdSeriesKey, series);
    }
    ++counter;
    PlayerPrefs::SetInt(kVoteIdCounterKey, counter);
    return DeviceUtil::DeviceIdentifier() + "-" + series + "-" + std::to_string(counter);
}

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
    const JournalledVote journalled{NextVoteId(), id, vote};
    Journal(journalled);
    // The id, the journal, the vote count and the spent score reach the disk in one flush (the vote
    // count's): a kill can never keep the score spent without the vote journalled, or the reverse.
    PlayerPrefs::SetInt("contributionScore", contributionScore - vote);
    ChangeHaveVoteCnt(vote);
    ChangeContributionScore(-vote);
    SendVote(journalled);
}

void UserManager::ResendJournalledVotes() {
    if (journalResent_) {
        return;
    }
    journalResent_ = true;
    for (const JournalledVote& vote : ReadVoteJournal()) {
        if (!votesInFlight_.contains(vote.voteId)) {
            engine::Log::Info("UserManager: the journalled vote " + vote.voteId + " is sent again");
            SendVote(vote);
        }
    }
}

void UserManager::SendVote(const JournalledVote& vote) {
    if (Http == nullptr) {
        return;
    }
    votesInFlight_.insert(vote.voteId);
    WithServerTime([this, vote] { PostVote(vote); });
}

void UserManager::PostVote(const JournalledVote& vote) {
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    dic->Clear();
    dic->Set("Country", vote.country);
    dic->Set("AddIntegral", vote.amount);
    dic->Set("voteId", vote.voteId);
    // The request runs on this hub and stops with it, so the reply never finds it gone.
    Http->SendData(
        Http->RealWebAccountUrl() + "/rank",
        [this, vote](HttpCallBackArgs& args) { OnVoteAnswered(vote, args); }, true, false, std::move(dic));
}

void UserManager::OnVoteAnswered(const JournalledVote& vote, HttpCallBackArgs& args) {
    votesInFlight_.erase(vote.voteId);
    if (IsRefusal(args)) {
        engine::Log::Warning("UserManager: the server refused the vote " + vote.voteId +
                             "; its score is given back");
        // Out of the journal in the same flush as the score that comes back.
        Unjournal(vote.voteId);
        ChangeContributionScore(vote.amount);
        ChangeHaveVoteCnt(-vote.amount);
        ShowHint(GetWordWithID(kVoteUnavailableWordId));
        return;
    }
    if (args.HasError) {
        // The server may have counted it: only the next start's answer can tell.
        engine::Log::Warning("UserManager: no answer to the vote " + vote.voteId +
                             "; it stays journalled for the next start");
        return;
    }
    Unjournal(vote.voteId);
    PlayerPrefs::Flush();
    OnResponseRank(args);
}

void UserManager::WithServerTime(std::function<void()> then) {
    if (serverTime != 0) {
        then();
        return;
    }
    waitingForServerTime_.push_back(std::move(then));
    if (waitingForServerTime_.size() > 1) {
        return; // "/init" is already asked
    }
    auto dic = HttpManager::Pool().Dequeue<HttpParams>();
    dic->Clear();
    dic->Set("ChannelId", 0);
    dic->Set("InnerVersion", 1001);
    Http->SendData(
        Http->RealWebAccountUrl() + "/init", [this](HttpCallBackArgs& args) { OnServerTimeAnswered(args); },
        true, false, std::move(dic));
}

void UserManager::OnServerTimeAnswered(HttpCallBackArgs& args) {
    std::optional<RetValue> reply;
    if (!args.HasError) {
        reply = RetValue::Parse(args.Value);
    }
    if (reply && !reply->HasError) {
        const int64_t time = RetValue::ServerTimeOf(reply->Value);
        // Another "/init" may have answered meanwhile; a reply without a time changes nothing.
        if (time != 0) {
            serverTime = time;
        }
        engine::Log::Info("serverTime ===" + std::to_string(time));
    } else {
        engine::Log::Warning(
            "UserManager: \"/init\" failed again; the votes are sent without the server time");
    }
    // Sent whatever the answer: a refusal gives the score back, no answer keeps them journalled.
    std::vector<std::function<void()>> waiting = std::move(waitingForServerTime_);
    waitingForServerTime_.clear();
    for (auto& send : waiting) {
        send();
    }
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
