#pragma once
// ServerDataMgr — the game server client. The server keeps, per user id, a copy of every profile
// value, and can take votes and give a ranking of countries.
//
// Every request is a GET of ipPort + "/<path>?" + query. The query holds the request's fields sorted
// by key, then the signature field (named by `sign`): the lower-case MD5 of signForward followed by
// each sorted key and value with nothing between them. Values are signed as they are and sent
// percent-encoded outside the unreserved characters (letters, digits, "-", ".", "_", "~", ","), so
// ordinary values go out unchanged and no value can add or change a field. signForward is a secret
// shared with the server and never logged.
//
// Each operation starts its own routine on this component and returns at once; several may be in
// flight and their callbacks (which may be empty) run on the main thread in the order the replies
// arrive. Nothing is retried. In local mode (IsUseLocal) the six data operations send nothing and
// never call back; the three country operations still go out.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/core/Component.h"
#include "online/ServerDataTypes.h"
#include "online/ServerReplies.h"

namespace engine {
struct HttpResult;
}

class ServerDataMgr : public engine::Component {
public:
    // Set in Awake; the last one created wins.
    static ServerDataMgr* Ins;

    using SaveCallback = std::function<void(ServerState)>;
    using CountryCallback = std::function<void(const std::optional<CountryRankInfo>&)>;
    using RankCallback = std::function<void(const std::optional<RankReply>&)>;

    // Fills the scene values below from Settings::Global() ("gameServer.*"); the scene or a test may
    // change them afterwards.
    ServerDataMgr();
    ~ServerDataMgr() override;

    // Scheme, host and port without a trailing "/".
    std::string ipPort;
    // The secret signature prefix.
    std::string signForward;
    // The name of the query field that carries the signature.
    std::string sign;
    // Sent as "gameid".
    std::string gameId;
    bool IsUseLocal = false;

    // The profile's needAutoSaveLocal flag, read when a getData reply succeeds: while it holds, the
    // delivered value is also written to the local store under its key (no flush). The hub points
    // this at its own flag; empty reads as false.
    std::function<bool()> needAutoSaveLocal;
    // A key whose local value the store is holding for the player (its read is out): a reply for it
    // is never copied to the local store here; the store joins it itself. Empty reads as false.
    std::function<bool(const std::string& key)> heldLocally;

    void Awake() override;
    // With the native bridge in debug mode ("bridge.isDebug"), uid = GetMacAddress().
    void Start() override;
    void OnDestroy() override;

    void SaveData_Int(const std::string& keyName, int intV, SaveCallback callback = {});
    void SaveData_Float(const std::string& keyName, float floatV, SaveCallback callback = {});
    void SaveData_String(const std::string& keyName, const std::string& strV, SaveCallback callback = {});

    // How one getData ended: the server's value (result 0); the server's word that it has no value
    // for the key (any other result: it was reached, the player or the key is new to it); or no
    // answer at all (the request failed, the status was not 2xx, or the reply did not parse).
    enum class Fetched { Value, NoValue, NoAnswer };

    // The server's value, or defaultValue when the request or the reply fails.
    void GetData_Int(const std::string& keyName, int defaultValue, std::function<void(int)> callback);
    void GetData_Float(const std::string& keyName, float defaultValue, std::function<void(float)> callback);
    void GetData_String(const std::string& keyName, const std::string& defaultValue,
                        std::function<void(const std::string&)> callback);
    // The same reads, telling how they ended; the value is meaningful only with Fetched::Value.
    void FetchInt(const std::string& keyName, std::function<void(Fetched, int)> callback);
    void FetchFloat(const std::string& keyName, std::function<void(Fetched, float)> callback);
    void FetchString(const std::string& keyName, std::function<void(Fetched, const std::string&)> callback);

    // The reply record, or nothing on failure.
    void VoteTicket(int country, int tickets, CountryCallback callback);
    void GetRankList(RankReqType rankType, RankCallback callback);
    void GetCountryRankInfo(int countryId, CountryCallback callback);

    const std::string& GetUid() const { return uid; }
    void InitUid(const std::string& str) { uid = str; }

    // The device's hardware address as the user id of a debug run: the first interface described as
    // "WiFi" or "Wireless" decides at once, else the last interface that has an address; "testuid"
    // when that address is empty or there is none. Addresses are hex digits without separators.
    std::string GetMacAddress() const;
    static std::string GetMacAddress(const std::vector<engine::NetworkInterface>& interfaces);

    // "0.5", "0", "1.234568E+07": at most 7 significant digits, as the server expects floats.
    static std::string FloatText(float value);

private:
    // One error line when the game server stops answering (with the first failure's reason); the
    // failures after it, until it answers again, go to the log as information.
    void NoteAnswer(const engine::HttpResult& result);
    std::string failingAt_; // the address that stopped answering; empty while it answers
    struct Outcome;
    engine::Routine Send(std::string path, std::vector<KeyValue> fields,
                         std::function<void(HttpState, const std::string&)> done);
    std::string BuildQuery(std::vector<KeyValue>& fields) const;
    void PutData(const std::string& keyName, int intV, const std::string& strV, float floatV,
                 SaveCallback callback);
    void GetData(const std::string& keyName, ValueMember member,
                 std::function<void(Fetched, const DataReply&)> callback);
    bool AutoSaveLocal(const std::string& keyName) const;

    std::string uid;
};
