#pragma once
// What the reference servers keep: per user id a value for each profile key, the game server's
// country tickets and the web account server's country votes. In memory; with a data file, loaded
// at start and rewritten (to a temporary file, then renamed) after every change, so a killed server
// keeps everything it acknowledged. The same file format seeds a server for a demonstration:
//
//   {"profiles": {"u1": {"goldCnt": {"strValue": "", "intValue": 250, "floatValue": 0}}},
//    "tickets": {"101": 9}, "integrals": {"312": 70}}
//
// Thread-safe: the servers answer on their own threads.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rollway::server {

class ServerStore {
public:
    struct Value {
        std::string strValue;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    // Empty: in memory only.
    explicit ServerStore(std::string dataFile = {});

    // Reads the data file if there is one. False, with an error line, when it exists but cannot be
    // read; the store then starts empty and does not overwrite the file.
    bool Load();

    std::optional<Value> Get(const std::string& uid, const std::string& key) const;
    void Put(const std::string& uid, const std::string& key, Value value);

    // The new total; nothing when it would leave the 32-bit range.
    std::optional<int> AddTickets(int country, int tickets);
    std::optional<int> AddIntegral(int country, int votes);
    // (country, total), highest first; equal totals by country id.
    std::vector<std::pair<int, int>> Tickets() const;
    std::vector<std::pair<int, int>> Integrals() const;

private:
    void SaveLocked() const;

    std::string dataFile_;
    bool writable_ = true;
    mutable std::mutex lock_;
    std::map<std::string, std::map<std::string, Value>> profiles_;
    std::map<int, int> tickets_;
    std::map<int, int> integrals_;
};

} // namespace rollway::server
