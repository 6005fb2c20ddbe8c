#pragma once
// DataSaveManager — the one way the profile reads and writes the store.
//
// Writes go to the platform store, are flushed at once (a killed app keeps them) and are then sent
// to the game server under the same key. Reads deliver to a callback, never as a return value,
// because the value may come from the server later:
//   - single values come from the local store, except while the profile's isNewInstall flag holds
//     (the first run of a fresh install): then the phone's value (or the caller's default) is
//     delivered at once and the game server's value again when it comes; a server that has no
//     value for the key, or a read that fails, delivers nothing more. In local mode a first-run
//     read delivers nothing at all;
//   - integer lists are delivered from the local store at once, and then, on every start, again
//     from the server's copy when it has one. The callback hears where each delivery came from.
//
// Local list form: key + "IntList" holds the count, key + "IntList" + i the elements. Server form:
// the elements in decimal joined by "," ("1,101,3"; the empty list is ""). A stored count that cannot
// be right (negative, or more than 100,000) is damage: one error line, and the default list.
//
// The first run's own reads are tracked between BeginFirstRun and EndFirstRunReads: once every one
// of them has ended, the hub hears whether the game server answered any of them (a reply saying it
// has no value counts: the server was reached and the player is new to it).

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

    // From here until EndFirstRunReads, every fresh-install single-value read belongs to the first
    // run. When the last of them has ended (after EndFirstRunReads), onComplete hears whether any
    // got the server's answer. A new BeginFirstRun forgets the one before.
    void BeginFirstRun(std::function<void(bool answered)> onComplete);
    void EndFirstRunReads();
    // First-run reads still waiting for the server.
    int firstRunPending() const { return firstRun_.pending; }

private:
    bool FreshInstall() const;
    // Fresh-install read: the phone's value at once, the server's when it comes.
    template <class T, class Fetch, class Callback>
    void ReadFirstRun(const std::string& keyName, T phoneValue, Fetch fetch, Callback callback);
    void FirstRunReadEnded(int generation, bool answered);
    void MaybeCompleteFirstRun();

    struct FirstRun {
        int generation = 0;
        bool collecting = false;
        int pending = 0;
        bool answered = false;
        std::function<void(bool answered)> onComplete;
    };
    FirstRun firstRun_;
};
