/*
 * Keeps profile values in the platform store and forwards them to the game server when a
 * ServerDataMgr exists. On a fresh install, single-value reads pass through ReadFirstRun, which
 * delivers the phone's value and then asks the server. Reads begun between BeginFirstRun and
 * EndFirstRunReads are counted in firstRun_, and MaybeCompleteFirstRun reports once that window
 * has closed and the count is back at zero. Integer lists stay outside this tracking.
 */
#include "storage/DataSaveManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "framework/Utils.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

using engine::PlayerPrefs;

DataSaveManager* DataSaveManager::Ins = nullptr;

void DataSaveManager::Awake() {
    Ins = this;
}

void DataSaveManager::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

bool DataSaveManager::FreshInstall() const {
    // The function may be unset, and calling an empty std::function throws, so it is tested first.
    return isNewInstall && isNewInstall();
}

void DataSaveManager::BeginFirstRun(std::function<void(bool answered)> onComplete) {
    // The new number makes replies to an earlier run's reads fail the check in FirstRunReadEnded,
    // so they cannot lower this run's count.
    firstRun_.generation += 1;
    firstRun_.collecting = true;
    firstRun_.pending = 0;
    firstRun_.answered = false;
    firstRun_.onComplete = std::move(onComplete);
}

void DataSaveManager::EndFirstRunReads() {
    firstRun_.collecting = false;
    // Completion is tried here too, since the replies may all have come while the window was open,
    // or no read was counted; no later reply would then trigger it.
    MaybeCompleteFirstRun();
}

void DataSaveManager::FirstRunReadEnded(int generation, bool answered) {
    if (generation != firstRun_.generation || firstRun_.pending <= 0) {
        return;
    }
    firstRun_.pending -= 1;
    firstRun_.answered = firstRun_.answered || answered;
    MaybeCompleteFirstRun();
}

void DataSaveManager::MaybeCompleteFirstRun() {
    if (firstRun_.collecting || firstRun_.pending > 0 || !firstRun_.onComplete) {
        return;
    }
    // Taken out before the call, so it runs once and may itself call BeginFirstRun without its new
    // callback being erased afterwards.
    auto onComplete = std::move(firstRun_.onComplete);
    firstRun_.onComplete = nullptr;
    onComplete(firstRun_.answered);
}

// Store, flush, then server: without a ServerDataMgr the value is still kept on the phone. The
// float and string setters keep the same order.
void DataSaveManager::SetIntDataWithKey(const std::string& keyName, int value) {
    PlayerPrefs::SetInt(keyName, value);
    PlayerPrefs::Flush();
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->SaveData_Int(keyName, value);
    }
}

void DataSaveManager::SetFloatDataWithKey(const std::string& keyName, float value) {
    PlayerPrefs::SetFloat(keyName, value);
    PlayerPrefs::Flush();
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->SaveData_Float(keyName, value);
    }
}

void DataSaveManager::SetStringDataWithKey(const std::string& keyName, const std::string& value) {
    PlayerPrefs::SetString(keyName, value);
    PlayerPrefs::Flush();
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->SaveData_String(keyName, value);
    }
}

void DataSaveManager::SetListIntDataWithKey(const std::string& keyName, const std::vector<int>& value) {
    FrameWork::Utils::SetIntList(keyName, value);
    PlayerPrefs::Flush();
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->SaveData_String(keyName, GetListIntStr(value));
    }
}

// A first run shows the phone's own value at once (the caller's default on a clean phone), so a slow
// or hung server never shows a returning player level 1, and what the player changes meanwhile is
// stored on that value. The server's value follows when it comes; a server without a value for
// the key, or a read that fails, delivers nothing more. In local mode nothing is delivered.
template <class T, class Fetch, class Callback>
void DataSaveManager::ReadFirstRun(const std::string& keyName, T phoneValue, Fetch fetch, Callback callback) {
    ServerDataMgr* server = ServerDataMgr::Ins;
    if (server->IsUseLocal) {
        return;
    }
    // A generation of -1 marks a read outside the first-run window: its reply still delivers a
    // value but is not counted.
    int generation = -1;
    if (firstRun_.collecting) {
        generation = firstRun_.generation;
        // Counted before the fetch, so that a reply arriving during that call finds pending above
        // zero.
        firstRun_.pending += 1;
    }
    if (callback) {
        callback(phoneValue);
    }
    // The component may be destroyed before the reply comes; the handle then tests false and the
    // count is left alone.
    engine::Handle<DataSaveManager> self(this);
    (server->*fetch)(keyName, [self, generation, callback](ServerDataMgr::Fetched fetched, const T& value) {
        if (fetched == ServerDataMgr::Fetched::Value && callback) {
            callback(value);
        }
        // The value is delivered before the read is marked as ended, so onComplete runs after the
        // last value callback.
        if (self && generation >= 0) {
            self->FirstRunReadEnded(generation, fetched != ServerDataMgr::Fetched::NoAnswer);
        }
    });
}

void DataSaveManager::GetIntDataWithKey(const std::string& keyName, int defaultValue,
                                        std::function<void(int)> callback) {
    engine::Log::Info("=======GetIntDataWithKey======" + keyName);
    // ReadFirstRun uses Ins without a check, so it is tested here; a fresh install without a
    // server manager gets the plain local read.
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetInt(keyName, defaultValue), &ServerDataMgr::FetchInt,
                     std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetInt(keyName, defaultValue));
    }
}

void DataSaveManager::GetFloatDataWithKey(const std::string& keyName, float defaultValue,
                                          std::function<void(float)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetFloat(keyName, defaultValue), &ServerDataMgr::FetchFloat,
                     std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetFloat(keyName, defaultValue));
    }
}

void DataSaveManager::GetStringDataWithKey(const std::string& keyName, const std::string& defaultValue,
                                           std::function<void(const std::string&)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetString(keyName, defaultValue), &ServerDataMgr::FetchString,
                     std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetString(keyName, defaultValue));
    }
}

void DataSaveManager::GetListIntDataWithKey(const std::string& keyName, const std::vector<int>& defaultList,
                                            ListCallback intListCall) {
    if (!intListCall) {
        return;
    }
    const std::optional<int> count = FrameWork::Utils::StoredIntListCount(keyName);
    // A stored empty list yields defaultList, the same as no list.
    if (!count || *count == 0) {
        intListCall(defaultList, ListSource::Local);
    } else {
        intListCall(FrameWork::Utils::GetIntList(keyName), ListSource::Local);
    }

    if (ServerDataMgr::Ins == nullptr) {
        return;
    }
    ServerDataMgr::Ins->GetData_String(keyName, "", [intListCall](const std::string& text) {
        if (text.empty()) {
            return;
        }
        // Parsed into a list of its own: "1,x,3" leaves 1 behind when it fails, and that part is
        // thrown away.
        std::vector<int> list;
        if (!ParseListIntStr(text, list)) {
            return;
        }
        intListCall(list, ListSource::Server);
    });
}

std::string DataSaveManager::GetListIntStr(const std::vector<int>& intList) {
    std::string text;
    for (size_t i = 0; i < intList.size(); ++i) {
        if (i > 0) {
            text += intSplitChar;
        }
        text += std::to_string(intList[i]);
    }
    return text;
}

// Walks the pieces between separators. For "1,101,3" begin and end go 0 and 1, 2 and 5, 6 and 7,
// and end reaching the size, 7, finishes the parse. On the last piece find returns npos, which is
// clamped to that size.
bool DataSaveManager::ParseListIntStr(const std::string& intListStr, std::vector<int>& intList) {
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(intListStr.find(intSplitChar, begin), intListStr.size());
        const char* first = intListStr.data() + begin;
        const char* last = intListStr.data() + end;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // Parsing stops at the first character that does not belong, so ptr must reach last: "12a"
        // fails, as do an empty piece, a leading plus or space, and a value beyond the range of
        // int.
        if (first == last || ec != std::errc() || ptr != last) {
            engine::Log::Error("ParseListIntStr: \"" + engine::Log::Excerpt(std::string_view(first, static_cast<size_t>(last - first))) +
                               "\" in \"" + engine::Log::Excerpt(intListStr) + "\" is not a 32-bit integer");
            return false;
        }
        intList.push_back(value);
        if (end == intListStr.size()) {
            return true;
        }
        begin = end + 1;
    }
}

void DataSaveManager::VoteTicket(int country, int tickets, ServerDataMgr::CountryCallback callback) {
    // Without a server manager the vote is dropped and callback is never called.
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->VoteTicket(country, tickets, std::move(callback));
    }
}

void DataSaveManager::GetRankList(RankReqType rankType,
                                  std::function<void(const std::vector<CountryTickets>&)> rankListCall) {
    if (ServerDataMgr::Ins == nullptr) {
        return;
    }
    ServerDataMgr::Ins->GetRankList(rankType, [rankListCall](const std::optional<RankReply>& reply) {
        if (!reply || !rankListCall) {
            return;
        }
        const std::vector<CountryTickets> list(reply->RankList.begin(), reply->RankList.end());
        rankListCall(list);
    });
}
