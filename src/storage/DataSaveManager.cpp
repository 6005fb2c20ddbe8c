#include "storage/DataSaveManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "framework/Utils.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

using engine::PlayerPrefs;

DataSaveManager* DataSaveManager::Ins = nullptr;

namespace {

// What a server read hands back when it has no value for us: the request failed, the server did
// not know the key, or the reply did not parse. No real profile value takes these.
constexpr int kNoInt = std::numeric_limits<int>::min();
const std::string kNoString = "\x1f<no server value>";

} // namespace

void DataSaveManager::Awake() {
    Ins = this;
}

void DataSaveManager::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

bool DataSaveManager::FreshInstall() const {
    return isNewInstall && isNewInstall();
}

void DataSaveManager::CountServerAnswer() {
    ++serverAnswers_;
}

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

template <class T, class IsAnswer, class Callback>
auto DataSaveManager::OnServerValue(T fallback, IsAnswer isAnswer, Callback callback) {
    engine::Handle<DataSaveManager> self(this);
    return [self, fallback = std::move(fallback), isAnswer, callback = std::move(callback)](const T& value) {
        const bool answered = isAnswer(value);
        if (answered && self) {
            self->CountServerAnswer();
        }
        if (callback) {
            callback(answered ? value : fallback);
        }
    };
}

// On a fresh install the phone normally has nothing, so the fallback is the caller's default. The
// phone can hold values when an earlier first run never reached the server (the marker went back
// to 0, the player went on playing); those must not be replaced by defaults.
void DataSaveManager::GetIntDataWithKey(const std::string& keyName, int defaultValue,
                                        std::function<void(int)> callback) {
    engine::Log::Info("=======GetIntDataWithKey======" + keyName);
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->GetData_Int(
            keyName, kNoInt,
            OnServerValue(PlayerPrefs::GetInt(keyName, defaultValue), [](int v) { return v != kNoInt; },
                          std::move(callback)));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetInt(keyName, defaultValue));
    }
}

void DataSaveManager::GetFloatDataWithKey(const std::string& keyName, float defaultValue,
                                          std::function<void(float)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->GetData_Float(
            keyName, std::numeric_limits<float>::quiet_NaN(),
            OnServerValue(PlayerPrefs::GetFloat(keyName, defaultValue), [](float v) { return !std::isnan(v); },
                          std::move(callback)));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetFloat(keyName, defaultValue));
    }
}

void DataSaveManager::GetStringDataWithKey(const std::string& keyName, const std::string& defaultValue,
                                           std::function<void(const std::string&)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->GetData_String(
            keyName, kNoString,
            OnServerValue(PlayerPrefs::GetString(keyName, defaultValue),
                          [](const std::string& v) { return v != kNoString; }, std::move(callback)));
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
    if (PlayerPrefs::GetInt(keyName + "IntList", 0) <= 0) {
        intListCall(defaultList, ListSource::Local);
    } else {
        intListCall(FrameWork::Utils::GetIntList(keyName), ListSource::Local);
    }

    if (ServerDataMgr::Ins == nullptr) {
        return;
    }
    engine::Handle<DataSaveManager> self(this);
    ServerDataMgr::Ins->GetData_String(keyName, "", [self, intListCall](const std::string& text) {
        if (text.empty()) {
            return;
        }
        std::vector<int> list;
        if (!ParseListIntStr(text, list)) {
            return;
        }
        if (self) {
            self->CountServerAnswer();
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

bool DataSaveManager::ParseListIntStr(const std::string& intListStr, std::vector<int>& intList) {
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(intListStr.find(intSplitChar, begin), intListStr.size());
        const char* first = intListStr.data() + begin;
        const char* last = intListStr.data() + end;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (first == last || ec != std::errc() || ptr != last) {
            engine::Log::Error("ParseListIntStr: \"" + std::string(first, last) + "\" in \"" + intListStr +
                               "\" is not a 32-bit integer");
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
