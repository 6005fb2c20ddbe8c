#pragma once
// Reading the game server's replies. Each reader takes a reply's body and gives its record, or
// throws std::runtime_error saying what is wrong with it; the caller logs that and fails the request.
// Members are matched by exact name; one the reader needs with the wrong type fails the reply.

#include <string>

#include "online/ServerDataTypes.h"

// The value member a getData caller reads; the reply's other members are read leniently.
enum class ValueMember { Int, Float, String };

namespace ServerReplies {

DataReply ReadData(const std::string& text, ValueMember member);
// putData: true when "result" is 0.
bool ReadPutSucceeded(const std::string& text);
// vote and countryInfo.
CountryRankInfo ReadCountryRankInfo(const std::string& text);
// rankInfo: the ranking is JSON text inside the "countryTickets" string.
RankReply ReadRankReply(const std::string& text);

} // namespace ServerReplies
