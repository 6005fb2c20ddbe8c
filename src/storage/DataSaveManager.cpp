/*
 * Keeps the player's values in the local store and mirrors them to the server. A write is stored,
 * marked pending and flushed, then sent through a queue per key that joins quick writes into one;
 * the mark goes when the put of the newest write succeeds. Single values are normally read from
 * the phone alone, but a first run asks the server too, as list reads do whenever there is a user
 * id. Until such an answer comes the key is held, which blocks its puts, and then both values are
 * joined.
 */
#include "storage/DataSaveManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/Utils.h"

using engine::PlayerPrefs;

DataSaveManager* DataSaveManager::Ins = nullptr;

void DataSaveManager::Awake() {
    Ins = this;
}

namespace {

// The wait runs in unscaled time, so a paused or slowed game does not stretch it. action is taken
// by value because it must live in the coroutine across the wait.
engine::Routine AfterUnscaled(float seconds, std::function<void()> action) {
    co_await engine::WaitUnscaled(seconds);
    action();
}

} // namespace

void DataSaveManager::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

// False when no isNewInstall callback is set, so reads then take the plain local path.
bool DataSaveManager::FreshInstall() const {
    return isNewInstall && isNewInstall();
}

namespace {

// One overload for each stored type, so the templates below can read and store a T without
// branching on it.
int Local(const std::string& key, int fallback) {
    return PlayerPrefs::GetInt(key, fallback);
}
float Local(const std::string& key, float fallback) {
    return PlayerPrefs::GetFloat(key, fallback);
}
std::string Local(const std::string& key, const std::string& fallback) {
    return PlayerPrefs::GetString(key, fallback);
}
void StoreLocal(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
}
void StoreLocal(const std::string& key, float value) {
    PlayerPrefs::SetFloat(key, value);
}
void StoreLocal(const std::string& key, const std::string& value) {
    PlayerPrefs::SetString(key, value);
}

// Empty pieces are dropped: "a,,b" gives a and b, and an empty text gives nothing. After the last
// comma find returns npos, which min turns into the text's size, so the last piece is taken too.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = std::min(text.find(',', begin), text.size());
        if (end > begin) {
            out.push_back(text.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return out;
}

} // namespace

// These letters are the values of Kind and also the suffix of a stored mark. A list has its own
// letter, 'l', which no T leads to.
template <class T> constexpr char KindOf() {
    return std::is_same_v<T, int> ? 'i' : std::is_same_v<T, float> ? 'f' : 's';
}

// While the user id is empty nothing goes out, but Written still marks the key, so a later write
// or ResendPending can send the value.
bool DataSaveManager::CanSend() const {
    const ServerDataMgr* server = ServerDataMgr::Ins;
    return server != nullptr && !server->IsUseLocal && !server->GetUid().empty();
}

// Joined looks the rule up when the server's answer arrives, so it has to be set by then.
void DataSaveManager::SetHeldRule(const std::string& keyName, Held rule) {
    rules_[keyName] = rule;
}

// ---- Pending marks ----

void DataSaveManager::LoadMarks() {
    // Tried on every call, ahead of the marksLoaded_ check, because the server manager may appear
    // after the marks were read. The lambda goes through Ins instead of this, so it may outlive
    // this manager.
    if (ServerDataMgr* server = ServerDataMgr::Ins; server != nullptr && !server->heldLocally) {
        server->heldLocally = [](const std::string& key) { return Ins != nullptr && Ins->IsHeld(key); };
    }
    if (marksLoaded_) {
        return;
    }
    marksLoaded_ = true;
    for (const std::string& entry : Split(PlayerPrefs::GetString(kPendingKey))) {
        // An entry is the key, a colon and one kind letter. Searching from the back lets a key
        // contain colons: in "a:b:i" the colon is at 3, and 3 + 2 is the size 5. A comma in a key
        // would split its entry.
        const size_t colon = entry.rfind(':');
        if (colon == std::string::npos || colon + 2 != entry.size()) {
            continue;
        }
        const char kind = entry.back();
        if (kind == 'i' || kind == 'f' || kind == 's' || kind == 'l') {
            pending_.emplace_back(entry.substr(0, colon), static_cast<Kind>(kind));
        }
    }
    for (const std::string& key : Split(PlayerPrefs::GetString(kFirstRunAnsweredKey))) {
        answered_.insert(key);
    }
}

void DataSaveManager::StoreMarks() {
    std::string text;
    for (const auto& [key, kind] : pending_) {
        text += (text.empty() ? "" : ",") + key + ":" + static_cast<char>(kind);
    }
    if (text.empty()) {
        PlayerPrefs::DeleteKey(kPendingKey);
    } else {
        PlayerPrefs::SetString(kPendingKey, text);
    }
}

void DataSaveManager::MarkPending(const std::string& keyName, Kind kind) {
    // The saved marks must be read first, or StoreMarks would overwrite those of the last run with
    // this one alone.
    LoadMarks();
    for (auto& [key, k] : pending_) {
        if (key == keyName) {
            // A key has one mark; writing it as another type changes the mark's kind, and a
            // repeated write stores nothing.
            if (k != kind) {
                k = kind;
                StoreMarks();
            }
            return;
        }
    }
    pending_.emplace_back(keyName, kind);
    StoreMarks();
}

// Traced: a first write counts to 1 in QueueSend and its put carries 2. A second write during that
// put counts to 3, so the reply to 2 leaves the mark. The queued put carries 4, and its success
// removes it.
void DataSaveManager::ClearPending(const std::string& keyName, int writeNumber) {
    // A later write of the key is still on its way: its own reply clears the mark.
    if (writeNumber_[keyName] != writeNumber) {
        return;
    }
    const auto it =
        std::find_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == keyName; });
    if (it == pending_.end()) {
        return;
    }
    pending_.erase(it);
    StoreMarks();
    PlayerPrefs::Flush();
}

bool DataSaveManager::IsPending(const std::string& keyName) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == keyName; });
}

std::vector<std::string> DataSaveManager::PendingKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, kind] : pending_) {
        keys.push_back(key);
    }
    return keys;
}

// Sends what the store holds now, so a delayed send takes the newest value. False means that
// nothing went out and no reply will come; a pending mark stays for a later try.
bool DataSaveManager::SendPut(const std::string& keyName, Kind kind) {
    ServerDataMgr* server = ServerDataMgr::Ins;
    if (!CanSend() || IsHeld(keyName)) {
        return false;
    }
    // Both counts rise before the request, so they hold even for a reply that comes inside the
    // call.
    const int number = ++writeNumber_[keyName];
    ++coalescing_[keyName].inFlight;
    // The reply may come after this manager is gone; the handle then gives null and the reply is
    // dropped.
    engine::Handle<DataSaveManager> self(this);
    auto done = [self, keyName, number](ServerState state) {
        if (DataSaveManager* store = self.Get()) {
            if (state == ServerState::Success) {
                store->ClearPending(keyName, number);
            }
            // Runs after a failure too: inFlight would otherwise stay above zero and block the
            // key's queued writes.
            store->SendEnded(keyName);
        }
    };
    switch (kind) {
    case Kind::Int:
        server->SaveData_Int(keyName, PlayerPrefs::GetInt(keyName), std::move(done));
        break;
    case Kind::Float:
        server->SaveData_Float(keyName, PlayerPrefs::GetFloat(keyName), std::move(done));
        break;
    case Kind::String:
        server->SaveData_String(keyName, PlayerPrefs::GetString(keyName), std::move(done));
        break;
    case Kind::List:
        // The server keeps a list as one string in GetListIntStr's format, which AskList parses
        // back.
        server->SaveData_String(keyName, GetListIntStr(FrameWork::Utils::GetIntList(keyName)),
                                std::move(done));
        break;
    }
    return true;
}

// The value is in the store (not flushed yet): mark it, flush both in one write, then send it.
void DataSaveManager::Written(const std::string& keyName, Kind kind) {
    const ServerDataMgr* server = ServerDataMgr::Ins;
    const bool mirrored = server != nullptr && !server->IsUseLocal;
    // The first write to a held int stores the value it started from, so the change survives a
    // restart before the server answers. With base 100 and a write of 130, the next start still
    // sees +30, and an Add key with 500 on the server becomes 530. Later writes must not replace
    // this base.
    if (const auto base = intBase_.find(keyName);
        base != intBase_.end() && IsHeld(keyName) && !PlayerPrefs::HasKey(kHeldBasePrefix + keyName)) {
        PlayerPrefs::SetInt(kHeldBasePrefix + keyName, base->second);
    }
    if (mirrored) {
        MarkPending(keyName, kind);
    }
    PlayerPrefs::Flush();
    if (mirrored) {
        QueueSend(keyName, kind);
    }
}

// A write goes out at once when kCoalesceSeconds have passed since the key's last send and no put
// of it is in flight. Otherwise one waiting send is set up, and further writes until then only
// change the store it will read.
void DataSaveManager::QueueSend(const std::string& keyName, Kind kind) {
    Coalescing& slot = coalescing_[keyName];
    // Set before the waiting check, so that a send already queued reads the key by its newest
    // type.
    slot.kind = kind;
    if (slot.waiting) {
        return; // the send at the end of the time takes this value
    }
    // A reply to the send before this value is not a reply to it: it must not clear the mark.
    ++writeNumber_[keyName];
    const double now = engine::Time::UnscaledTime();
    if (now - slot.sentAt >= kCoalesceSeconds && slot.inFlight == 0) {
        // sentAt moves only when something went out; a refused put does not delay the next write.
        if (SendPut(keyName, kind)) {
            slot.sentAt = now;
        }
        return;
    }
    // The waiting send needs two things: its time is over (due) and no put is in flight. Whichever
    // comes last starts it, this timer or SendEnded.
    slot.waiting = true;
    slot.due = false;
    engine::Handle<DataSaveManager> self(this);
    // Zero when the interval is already over and only a put in flight is in the way.
    const double wait = std::max(0.0, kCoalesceSeconds - (now - slot.sentAt));
    StartRoutine(AfterUnscaled(static_cast<float>(wait), [self, keyName] {
        if (DataSaveManager* store = self.Get()) {
            Coalescing& due = store->coalescing_[keyName];
            due.due = true;
            if (due.inFlight == 0) {
                store->SendQueued(keyName);
            }
        }
    }));
}

void DataSaveManager::SendEnded(const std::string& keyName) {
    Coalescing& slot = coalescing_[keyName];
    slot.inFlight = std::max(0, slot.inFlight - 1);
    if (slot.inFlight == 0 && slot.waiting && slot.due) {
        SendQueued(keyName);
    }
}

void DataSaveManager::SendQueued(const std::string& keyName) {
    Coalescing& slot = coalescing_[keyName];
    // Cleared before the put and whatever its result: a waiting flag left behind by a refused put
    // would make QueueSend return early on every later write of the key.
    slot.waiting = false;
    slot.due = false;
    if (SendPut(keyName, slot.kind)) {
        slot.sentAt = engine::Time::UnscaledTime();
    }
}

void DataSaveManager::ResendPending() {
    LoadMarks();
    // Once a run: a later load (the bridge's, with the user id) would only send them twice.
    if (resent_ || !CanSend()) {
        return;
    }
    // Set only once sending is possible, so a call made before the user id is known does not use
    // up the run's one resend.
    resent_ = true;
    // A copy, because a reply can erase from pending_ and invalidate a loop over it.
    const auto keys = pending_;
    for (const auto& [key, kind] : keys) {
        // A list put here would replace ids that only the server has; AskList merges first and
        // then sends.
        if (kind != Kind::List) {
            SendPut(key, kind);
        }
    }
}

// ---- First run ----

void DataSaveManager::BeginFirstRun(std::function<void()> onComplete) {
    // The order is BeginFirstRun, the reads, EndFirstRunReads. Reads are counted only while
    // collecting, which also keeps quick answers from completing the run before all reads are
    // made. A new generation makes FirstRunReadEnded ignore answers from an earlier round.
    LoadMarks();
    firstRun_.generation += 1;
    firstRun_.collecting = true;
    firstRun_.pending = 0;
    firstRun_.onComplete = std::move(onComplete);
}

void DataSaveManager::EndFirstRunReads() {
    // With no read counted, or all of them answered already, the run completes inside this call.
    firstRun_.collecting = false;
    MaybeCompleteFirstRun();
}

// A read made outside a round carries generation -1; it was never counted, so it must not lower
// pending.
void DataSaveManager::FirstRunReadEnded(int generation) {
    if (generation != firstRun_.generation || firstRun_.pending <= 0) {
        return;
    }
    firstRun_.pending -= 1;
    MaybeCompleteFirstRun();
}

void DataSaveManager::MaybeCompleteFirstRun() {
    if (firstRun_.collecting || firstRun_.pending > 0 || !firstRun_.onComplete) {
        return;
    }
    // Taken out before it is called, so it runs once per round and may itself begin another.
    auto onComplete = std::move(firstRun_.onComplete);
    firstRun_.onComplete = nullptr;
    // Complete: the answered keys need no noting any more; the hub writes the marker in this flush.
    answered_.clear();
    PlayerPrefs::DeleteKey(kFirstRunAnsweredKey);
    onComplete();
}

// The note goes to the store only. LoadMarks fills answered_ from it and reads once, so the note
// counts from the next start on.
void DataSaveManager::NoteAnswered(const std::string& keyName) {
    std::string text = PlayerPrefs::GetString(kFirstRunAnsweredKey);
    for (const std::string& key : Split(text)) {
        if (key == keyName) {
            return;
        }
    }
    PlayerPrefs::SetString(kFirstRunAnsweredKey, text.empty() ? keyName : text + "," + keyName);
}

void DataSaveManager::Retry(int attempt, std::function<void()> ask) {
    // The wait doubles: attempt 0 gives 1 second, 1 gives 2, 3 gives 8, and 5 or more give 32,
    // each cut to kMaxRetrySeconds. Stopping the shift at 5 also keeps it from overflowing after
    // many tries.
    const float wait = std::min(kMaxRetrySeconds, static_cast<float>(1 << std::min(attempt, 5)));
    engine::Handle<DataSaveManager> self(this);
    StartRoutine(AfterUnscaled(wait, [self, ask = std::move(ask)] {
        if (self) {
            ask();
        }
    }));
}

// The held change on top of the server's value: what the player did on the phone's value since the
// read went out (base) is not lost to the value the server had.
template <class T>
T DataSaveManager::Joined(const std::string& keyName, const T& server, const T& base) const {
    // A key not in the store reads as base and so counts as unchanged. Add and Larger apply to
    // ints only; floats, strings and keys without a rule keep the local value if it changed and
    // take the server's if not.
    const T local = Local(keyName, base);
    const auto rule = rules_.find(keyName);
    const Held held = rule != rules_.end() ? rule->second : Held::KeepLocal;
    if constexpr (std::is_same_v<T, int>) {
        if (held == Held::Add) {
            // Summed in long long because two large ints can pass the range of int, then kept
            // between 0 and the largest int. With 20 on the server, base 100 and 40 on the phone
            // the sum is -40, which becomes 0.
            const long long sum = static_cast<long long>(server) + local - base;
            return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
        }
        if (held == Held::Larger) {
            return std::max(server, local);
        }
    }
    return local != base ? local : server;
}

// A first run shows the phone's own value at once (the caller's default on a clean phone), so a slow
// or hung server never shows a returning player level 1, and what the player changes meanwhile is
// stored on that value and held. The server's value follows when it comes, joined with the held
// change; a read without an answer is asked again. In local mode nothing is delivered.
template <class T, class Callback>
void DataSaveManager::ReadFirstRun(const std::string& keyName, T phoneValue, Callback callback) {
    // Not null here: the three reads that call this check it first.
    ServerDataMgr* server = ServerDataMgr::Ins;
    if (server->IsUseLocal) {
        return;
    }
    LoadMarks();
    // Answered on an earlier start whose first run did not finish: the phone holds that answer.
    if (answered_.count(keyName) > 0) {
        if (callback) {
            callback(phoneValue);
        }
        return;
    }
    int generation = -1;
    if (firstRun_.collecting) {
        generation = firstRun_.generation;
        firstRun_.pending += 1;
    }
    // Held before the callback runs, so that a write made inside it is not sent over a server
    // value nobody has read yet.
    held_.insert(keyName);
    if (callback) {
        callback(phoneValue);
    }
    // The value from before the callback, not the store's current one, so that a change made by
    // the callback counts as a change.
    T base = phoneValue;
    if constexpr (std::is_same_v<T, int>) {
        // A base left by an earlier start wins, as the player's changes are counted from there.
        base = PlayerPrefs::GetInt(kHeldBasePrefix + keyName, phoneValue);
        intBase_[keyName] = base;
    }
    AskFirstRun(keyName, base, std::move(callback), generation, 0);
}

// The server client's read of a value of this type.
template <class T, class Done> void FetchValue(ServerDataMgr& server, const std::string& keyName, Done done) {
    if constexpr (std::is_same_v<T, int>) {
        server.FetchInt(keyName, std::move(done));
    } else if constexpr (std::is_same_v<T, float>) {
        server.FetchFloat(keyName, std::move(done));
    } else {
        server.FetchString(keyName, std::move(done));
    }
}

template <class T, class Callback>
void DataSaveManager::AskFirstRun(const std::string& keyName, T base, Callback callback, int generation,
                                  int attempt) {
    ServerDataMgr* server = ServerDataMgr::Ins;
    if (server == nullptr) {
        return;
    }
    engine::Handle<DataSaveManager> self(this);
    FetchValue<T>(
        *server, keyName,
        [self, keyName, base, callback, generation, attempt](ServerDataMgr::Fetched fetched, const T& value) {
            DataSaveManager* store = self.Get();
            if (store == nullptr) {
                return;
            }
            if (fetched == ServerDataMgr::Fetched::NoAnswer) {
                engine::Log::Info("DataSaveManager: no answer for " + keyName +
                                  " on the first run; asking again");
                // There is no limit on the tries. Until one is answered the key stays held, and a
                // counted read keeps the first run open.
                store->Retry(attempt, [self, keyName, base, callback, generation, attempt] {
                    if (DataSaveManager* s = self.Get()) {
                        s->AskFirstRun(keyName, base, callback, generation, attempt + 1);
                    }
                });
                return;
            }
            // Released before the put below, since SendPut refuses a held key. The stored base
            // goes as well, or a later first run would count its changes from it.
            store->held_.erase(keyName);
            store->intBase_.erase(keyName);
            PlayerPrefs::DeleteKey(kHeldBasePrefix + keyName);
            store->NoteAnswered(keyName);
            // What the server has not got yet goes now: a joined value unlike its own, a change
            // held for a key it has no value for, or a write still pending from before.
            bool send = store->IsPending(keyName);
            if (fetched == ServerDataMgr::Fetched::Value) {
                // Joined reads the store now, so what the player changed while the question was
                // out is included.
                const T joined = store->Joined(keyName, value, base);
                if (callback) {
                    callback(joined);
                }
                // Stored directly and not through Written, because whether a put is needed is
                // decided just below.
                StoreLocal(keyName, joined);
                send = send || joined != value;
            } else {
                send = send || Local(keyName, base) != base;
            }
            if (send) {
                constexpr Kind kind = static_cast<Kind>(KindOf<T>());
                // Marked before the put, so the value stays due for resending if the put fails.
                store->MarkPending(keyName, kind);
                store->SendPut(keyName, kind);
            }
            // Last, because it may run onComplete, by which time this key's value must be stored
            // and marked.
            store->FirstRunReadEnded(generation);
        });
}

// ---- Writes ----

void DataSaveManager::SetIntDataWithKey(const std::string& keyName, int value) {
    // The store comes first: Written takes no value and sends whatever the store holds.
    PlayerPrefs::SetInt(keyName, value);
    Written(keyName, Kind::Int);
}

void DataSaveManager::SetFloatDataWithKey(const std::string& keyName, float value) {
    PlayerPrefs::SetFloat(keyName, value);
    Written(keyName, Kind::Float);
}

void DataSaveManager::SetStringDataWithKey(const std::string& keyName, const std::string& value) {
    PlayerPrefs::SetString(keyName, value);
    Written(keyName, Kind::String);
}

void DataSaveManager::SetListIntDataWithKey(const std::string& keyName, const std::vector<int>& value) {
    FrameWork::Utils::SetIntList(keyName, value);
    Written(keyName, Kind::List);
}

// ---- Reads ----

void DataSaveManager::GetIntDataWithKey(const std::string& keyName, int defaultValue,
                                        std::function<void(int)> callback) {
    engine::Log::Info("=======GetIntDataWithKey======" + keyName);
    // Only a fresh install with a server manager asks the server; on other starts the phone's
    // value is the answer.
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetInt(keyName, defaultValue), std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetInt(keyName, defaultValue));
    }
}

void DataSaveManager::GetFloatDataWithKey(const std::string& keyName, float defaultValue,
                                          std::function<void(float)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetFloat(keyName, defaultValue), std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetFloat(keyName, defaultValue));
    }
}

void DataSaveManager::GetStringDataWithKey(const std::string& keyName, const std::string& defaultValue,
                                           std::function<void(const std::string&)> callback) {
    if (FreshInstall() && ServerDataMgr::Ins != nullptr) {
        ReadFirstRun(keyName, PlayerPrefs::GetString(keyName, defaultValue), std::move(callback));
        return;
    }
    if (callback) {
        callback(PlayerPrefs::GetString(keyName, defaultValue));
    }
}

// Each id ends up as often as in the list that has more of it, the phone's order first. Local {1,
// 2, 2} and server {2, 3, 1, 1} give {1, 2, 2, 3, 1}: the 3 is new, and the second 1 exceeds the
// one the phone has.
std::vector<int> DataSaveManager::MergeLists(const std::vector<int>& local, const std::vector<int>& server) {
    std::vector<int> merged = local;
    std::map<int, int> have;
    for (const int id : local) {
        have[id] += 1;
    }
    std::map<int, int> seen;
    for (const int id : server) {
        if (++seen[id] > have[id]) {
            merged.push_back(id);
            have[id] += 1;
        }
    }
    return merged;
}

void DataSaveManager::GetListIntDataWithKey(const std::string& keyName, const std::vector<int>& defaultList,
                                            ListCallback intListCall) {
    // The callback may run twice, now with the Local list and later with the merged one as Server.
    // Without a callback there is no merge either.
    if (!intListCall) {
        return;
    }
    LoadMarks();
    const std::optional<int> count = FrameWork::Utils::StoredIntListCount(keyName);
    // A stored empty list is treated like none: the caller gets its default, which is not stored.
    if (!count || *count == 0) {
        intListCall(defaultList, ListSource::Local);
    } else {
        intListCall(FrameWork::Utils::GetIntList(keyName), ListSource::Local);
    }
    // Under no user id the server's copy is nobody's: the read waits for the load that has the id.
    if (!CanSend()) {
        return;
    }
    // Writes made while the question is out are stored and marked but not sent, or they would
    // replace the server's list before it is merged.
    held_.insert(keyName);
    AskList(keyName, std::move(intListCall), 0);
}

// The server's copy joins the phone's: every id the phone holds stays, the server's others are
// added. When that differs from what the server has, the merged list is stored and sent.
void DataSaveManager::AskList(const std::string& keyName, ListCallback callback, int attempt) {
    ServerDataMgr* server = ServerDataMgr::Ins;
    if (server == nullptr) {
        return;
    }
    engine::Handle<DataSaveManager> self(this);
    server->FetchString(keyName, [self, keyName, callback, attempt](ServerDataMgr::Fetched fetched,
                                                                    const std::string& text) {
        DataSaveManager* store = self.Get();
        if (store == nullptr) {
            return;
        }
        if (fetched == ServerDataMgr::Fetched::NoAnswer) {
            store->Retry(attempt, [self, keyName, callback, attempt] {
                if (DataSaveManager* s = self.Get()) {
                    s->AskList(keyName, callback, attempt + 1);
                }
            });
            return;
        }
        // Stays empty when the server has no value or an empty text; the phone's list is then the
        // whole result.
        std::vector<int> serverList;
        if (fetched == ServerDataMgr::Fetched::Value && !text.empty() && !ParseListIntStr(text, serverList)) {
            // A damaged copy is not taken; the phone's list stands and is sent when it is pending.
            store->held_.erase(keyName);
            if (store->IsPending(keyName)) {
                store->SendPut(keyName, Kind::List);
            }
            return;
        }
        store->held_.erase(keyName);
        // The phone's list is read now, not when the question went out, so ids gained meanwhile
        // are included.
        const std::vector<int> merged = MergeLists(FrameWork::Utils::GetIntList(keyName), serverList);
        if (!serverList.empty()) {
            callback(merged, ListSource::Server);
        }
        // The order counts too: phone {1, 2} and server {2, 1} merge to {1, 2}, which is stored
        // and sent.
        if (merged != serverList) {
            FrameWork::Utils::SetIntList(keyName, merged);
            store->Written(keyName, Kind::List);
        } else if (store->IsPending(keyName)) {
            // The server holds exactly this list, so the mark can go without a put. Passing the
            // current number gets past ClearPending's check for later writes.
            store->ClearPending(keyName, store->writeNumber_[keyName]);
        }
    });
}

// No separator follows the last number, as ParseListIntStr would reject the empty piece after it.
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

// Numbers are appended to intList, which is not cleared first; on false it keeps those read before
// the bad piece. An empty text is also rejected, so callers must handle it beforehand.
bool DataSaveManager::ParseListIntStr(const std::string& intListStr, std::vector<int>& intList) {
    size_t begin = 0;
    for (;;) {
        const size_t end = std::min(intListStr.find(intSplitChar, begin), intListStr.size());
        const char* first = intListStr.data() + begin;
        const char* last = intListStr.data() + end;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // Three checks: an empty piece, a piece that is no number or does not fit an int, and
        // left-over characters, as in "12x", where from_chars stops after 12 without an error.
        if (first == last || ec != std::errc() || ptr != last) {
            engine::Log::Error(
                "ParseListIntStr: \"" +
                engine::Log::Excerpt(std::string_view(first, static_cast<size_t>(last - first))) +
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
    // Without a server manager the vote is dropped and the callback does not run.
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
        // No reply means no call, so a caller cannot count on hearing back; an empty ranking is
        // still delivered.
        if (!reply || !rankListCall) {
            return;
        }
        const std::vector<CountryTickets> list(reply->RankList.begin(), reply->RankList.end());
        rankListCall(list);
    });
}
