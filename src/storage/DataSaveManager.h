#pragma once
// DataSaveManager — the one way the profile reads and writes the store.
//
// Writes go to the platform store, are flushed at once (a killed app keeps them) and are then sent
// to the game server under the same key. Reads deliver to a callback, never as a return value,
// because the value may come from the server later:
//   - single values come from the local store, except while the profile's isNewInstall flag holds
//     (the first run of a fresh install): then they come from the game server, and a failed or
//     empty server read delivers what the phone has (the caller's default on a clean phone);
//   - integer lists are delivered from the local store at once, and then, on every start, again
//     from the server's copy when it has one. The callback hears where each delivery came from.
//
// Local list form: key + "IntList" holds the count, key + "IntList" + i the elements. Server form:
// the elements in decimal joined by "," ("1,101,3"; the empty list is "").

#include <functional>
#include <string>
#include <vector>

#include "online/ServerDataMgr.h"
#include "platform/core/Component.h"

class DataSaveManager : public engine::Component {
public:
    // Set in Awake; the last one created wins.
    static DataSaveManager* Ins;
    static constexpr char intSplitChar = ',';

    enum class ListSource { Local, Server };
    using ListCallback = std::function<void(const std::vector<int>&, ListSource)>;

    // The profile's isNewInstall flag; the hub points this at its own. Empty reads as false.
    std::function<bool()> isNewInstall;

    void Awake() override;
    void OnDestroy() override;

    void SetIntDataWithKey(const std::string& keyName, int value);
    void SetFloatDataWithKey(const std::string& keyName, float value);
    void SetStringDataWithKey(const std::string& keyName, const std::string& value);
    // Element entries, count, flush; then the whole list to the server as text.
    void SetListIntDataWithKey(const std::string& keyName, const std::vector<int>& value);

    // An empty callback gets nothing.
    void GetIntDataWithKey(const std::string& keyName, int defaultValue, std::function<void(int)> callback);
    void GetFloatDataWithKey(const std::string& keyName, float defaultValue,
                             std::function<void(float)> callback);
    void GetStringDataWithKey(const std::string& keyName, const std::string& defaultValue,
                              std::function<void(const std::string&)> callback);
    // First delivery: the local list, or defaultList when none is stored. Second (later, only when
    // the server has a non-empty list that parses completely): the server's list. A server text
    // that does not parse is logged and not delivered, so a damaged reply cannot drop owned items.
    void GetListIntDataWithKey(const std::string& keyName, const std::vector<int>& defaultList,
                               ListCallback intListCall);

    static std::string GetListIntStr(const std::vector<int>& intList);
    // Appends the elements of "1,101,3" to intList. The first piece that is not a decimal 32-bit
    // integer (an empty one included) stops the parse with an error line; what was appended before
    // it stays. True when the whole text parsed.
    static bool ParseListIntStr(const std::string& intListStr, std::vector<int>& intList);

    void VoteTicket(int country, int tickets, ServerDataMgr::CountryCallback callback);
    // The reply's entries in order; a failed request delivers nothing.
    void GetRankList(RankReqType rankType,
                     std::function<void(const std::vector<CountryTickets>&)> rankListCall);

    // Reads the game server answered with a value during this run (single values and lists).
    int serverAnswerCount() const { return serverAnswers_; }

private:
    bool FreshInstall() const;
    void CountServerAnswer();
    // The callback of a fresh-install read from the game server: a value that passes isAnswer counts
    // as an answer and is delivered; anything else delivers the fallback.
    template <class T, class IsAnswer, class Callback>
    auto OnServerValue(T fallback, IsAnswer isAnswer, Callback callback);

    int serverAnswers_ = 0;
};
