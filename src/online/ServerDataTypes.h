#pragma once
// The game server's enumerations and reply records. A reply member missing from the JSON keeps the
// record's initial value below; members the record does not know are ignored.

#include <cstdint>
#include <string>
#include <vector>

// One query field of a game-server request.
struct KeyValue {
    std::string key;
    std::string value;
};

enum class RankReqType : int32_t { All = 1, Top10 = 2 };

// The client's own outcome of one GET: any transport failure or HTTP error status is Error.
enum class HttpState : int32_t { Success = 200, Error = 400 };

// Outcome of a write. Error is never produced; kept so the values match the server's.
enum class ServerState : int32_t { Success = 0, Fail = -1, Error = -2 };

// getData reply. The odd initial values show which members the server left out.
struct DataReply {
    std::string uid = "1";
    std::string strKey = "2";
    std::string strValue = "3";
    int intValue = 4;
    float floatValue = 5.0f;
    int gameid = 6;
    int result = 7;
};

// vote and countryInfo reply.
struct CountryRankInfo {
    int countryId = 0;
    int rank = 0;
    int tickets = 0;
    int updateStatus = 0;
    int result = 0;
};

// One row of the rankInfo ranking.
struct CountryTickets {
    int Country = 0;
    int Rank = 0;
    int Tickets = 0;
    int UpdateStatus = 0;
};

struct RankReply {
    std::vector<CountryTickets> RankList;
};
