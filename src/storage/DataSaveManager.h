#pragma once
// DataSaveManager — the one way the profile reads and writes the store.
//
// Writes go to the platform store, are flushed at once (a killed app keeps them) and are then sent
// to the game server under the same key. Reads deliver to a callback, never as a return value,
// because the value may come from the server later:
//   - single values come from the local store, except while the profile's isNewInstall flag holds
//     (the first run of a fresh install): then the phone's value (or the caller's default) is
//     delivered at once and the game server's value again when it comes; a server that has no
//     value for the key delivers nothing more, and a read that gets no answer is asked again with
//     back-off until it does. In local mode a first-run read delivers nothing at all;
//   - integer lists are delivered from the local store at once, and then, on every start, again
//     merged with the server's copy when it comes: the local list, then each of the server's ids it
//     lacks (an id listed n times on either side is listed as often as the larger side has it), so
//     an owned item is never dropped. The callback hears where each delivery came from.
//
// Nothing the player changed is lost on the way to the server:
//   - a write whose putData has not succeeded leaves its key *pending*: a mark in the store
//     (kPendingKey), written in the same flush as the value and cleared when the server takes the
//     value last written. Pending single values are sent again by ResendPending at the next start;
//   - while a key's read from the server is out (a first-run value, or a list on any start) its
//     writes stay on the phone, pending, and are not sent: when the answer comes the held change is
//     applied on top of the server's value (SetHeldRule: counters add the change, the level and the
//     best take the larger, settings keep the phone's choice; lists merge as above) and the result
//     is stored and sent;
//   - nothing is sent while the server client has no user id.
//
// Writes of one key close together go out as one request: the first is sent at once, and the writes
// made within kCoalesceSeconds after a send go out together at the end of that time (or when the
// send before them has its reply, if later), with the value last written (a race's coins send a few
// requests rather than one each, and the server takes them in order). An unsent value is pending
// all the while, so a quit before the send still delivers it at the next start.
//
// Local list form: key + "IntList" holds the count, key + "IntList" + i the elements. Server form:
// the elements in decimal joined by "," ("1,101,3"; the empty list is ""). A stored count that cannot
// be right (negative, or more than 100,000) is damage: one error line, and the default list.
//
// The first run's own reads are tracked between BeginFirstRun and EndFirstRunReads: the first run
// is complete only when every one of them has an answer (the value, or the server's word that it has
// none). Each answered key is noted in the store (kFirstRunAnsweredKey) with its value, so a start
// after an unfinished first run asks only the keys still unanswered.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "online/ServerDataMgr.h"

class DataSaveManager : public engine::Component {
public:
    // Set in Awake; the last one created wins.
    static DataSaveManager* Ins;
    static constexpr char intSplitChar = ',';
    // The store's entries of the bookkeeping: "key:kind,..." of the pending keys (kind i, f, s or l)
    // and "key,..." of the keys a first run not yet complete has had answered.
    static constexpr const char* kPendingKey = "pendingPutData";
    static constexpr const char* kFirstRunAnsweredKey = "firstRunAnswered";
    // Before a held counter's first change: the value the change started from, so a change made
    // in a run that ended before the answer is still added to the server's value at a later start.
    static constexpr const char* kHeldBasePrefix = "heldBase.";
    // Back-off of a read asked again: 1 s, doubled each time, at most this.
    static constexpr float kMaxRetrySeconds = 5.0f;
    // Writes of one key within this long after its last send go out as one, with the last value.
    static constexpr float kCoalesceSeconds = 0.5f;

    // How a change made on the phone while the key's read was out joins the server's value.
    enum class Held { KeepLocal, Add, Larger };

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

    // The rule for a key (KeepLocal when none is set).
    void SetHeldRule(const std::string& keyName, Held rule);

    [[nodiscard]] bool IsPending(const std::string& keyName) const;
    [[nodiscard]] std::vector<std::string> PendingKeys() const;
    // Sends every pending single value again with its current local value (a pending list is sent
    // merged when its read comes). Nothing goes out without a user id.
    void ResendPending();

    // The local list, then each of the server's ids it lacks, as often as the server lists it.
    static std::vector<int> MergeLists(const std::vector<int>& local, const std::vector<int>& server);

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
    // run. When every one of them has an answer (after EndFirstRunReads), onComplete runs. A new
    // BeginFirstRun forgets the one before.
    void BeginFirstRun(std::function<void()> onComplete);
    void EndFirstRunReads();
    // First-run reads still waiting for an answer.
    int firstRunPending() const { return firstRun_.pending; }
    // Reads whose writes are held (first-run values and lists not answered yet).
    [[nodiscard]] bool IsHeld(const std::string& keyName) const { return held_.count(keyName) > 0; }

private:
    enum class Kind : char { Int = 'i', Float = 'f', String = 's', List = 'l' };

    bool FreshInstall() const;
    bool CanSend() const;
    // Fresh-install read: the phone's value at once, the server's when it comes.
    template <class T, class Callback>
    void ReadFirstRun(const std::string& keyName, T phoneValue, Callback callback);
    template <class T, class Callback>
    void AskFirstRun(const std::string& keyName, T base, Callback callback, int generation, int attempt);
    template <class T> T Joined(const std::string& keyName, const T& server, const T& base) const;
    void AskList(const std::string& keyName, ListCallback callback, int attempt);
    void Retry(int attempt, std::function<void()> ask);
    void FirstRunReadEnded(int generation);
    void MaybeCompleteFirstRun();

    // The pending marks, kept in memory and in the store.
    void LoadMarks();
    void MarkPending(const std::string& keyName, Kind kind);
    void ClearPending(const std::string& keyName, int writeNumber);
    void StoreMarks();
    // Sends the key's current local value; its mark is cleared when the server takes it.
    // False when nothing could be sent (no user id, the key held).
    bool SendPut(const std::string& keyName, Kind kind);
    void Written(const std::string& keyName, Kind kind);
    // Sends now, or at the end of the key's coalescing time when a send went out within it.
    void QueueSend(const std::string& keyName, Kind kind);
    void SendQueued(const std::string& keyName);
    void NoteAnswered(const std::string& keyName);

    struct FirstRun {
        int generation = 0;
        bool collecting = false;
        int pending = 0;
        std::function<void()> onComplete;
    };
    FirstRun firstRun_;
    bool marksLoaded_ = false;
    std::vector<std::pair<std::string, Kind>> pending_;
    std::map<std::string, int> writeNumber_;
    struct Coalescing {
        double sentAt = -1.0e9;
        // Writes wait for the send at the end of the time; due: that time is over.
        bool waiting = false;
        bool due = false;
        // Sends of the key without a reply yet: the next one waits for them, so the server takes the
        // key's values in the order they were written.
        int inFlight = 0;
        Kind kind{};
    };
    // A send of the key had its reply (or failed).
    void SendEnded(const std::string& keyName);
    std::map<std::string, Coalescing> coalescing_;
    bool resent_ = false; // the pending values went out once this run
    std::set<std::string> held_;
    std::map<std::string, int> intBase_;
    std::set<std::string> answered_; // first-run keys answered on an earlier, unfinished start
    std::map<std::string, Held> rules_;
};
