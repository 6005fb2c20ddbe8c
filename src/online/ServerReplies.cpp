#include "online/ServerReplies.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "engine/Json.h"
#include "engine/Log.h"

using engine::Json;
namespace Log = engine::Log;

namespace {

Json ParseReply(const std::string& text) {
    std::string error;
    auto json = engine::ParseJson(text, &error);
    if (!json) {
        throw std::runtime_error(error);
    }
    // The readers look members up by name, so an array or a bare number is refused here, before
    // they run.
    if (!json->is_object()) {
        throw std::runtime_error("the reply is not a JSON object: " + Log::Excerpt(text));
    }
    return std::move(*json);
}

// Members are matched by exact name; a missing one keeps the record's value, one of the wrong type
// fails the whole reply.
void ReadInt(const Json& json, const char* name, int& out) {
    const auto found = json.find(name);
    if (found == json.end()) {
        return;
    }
    if (!found->is_number_integer()) {
        throw std::runtime_error(std::string("member \"") + name + "\" is not an integer");
    }
    const auto value = found->get<int64_t>();
    // Compared as unsigned first, because a value beyond int64_t wraps when read as signed:
    // 18446744073709551615 would arrive as -1 and pass the range test below. A plain 2147483648 is
    // refused as well.
    if (found->is_number_unsigned() &&
        found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error(std::string("member \"") + name + "\" is out of range");
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw std::runtime_error(std::string("member \"") + name + "\" is out of range");
    }
    out = static_cast<int>(value);
}

void ReadFloat(const Json& json, const char* name, float& out) {
    const auto found = json.find(name);
    if (found == json.end()) {
        return;
    }
    // Whole numbers are accepted too, so a server may send 5 for 5.0; ReadInt is stricter and
    // refuses 5.0.
    if (!found->is_number()) {
        throw std::runtime_error(std::string("member \"") + name + "\" is not a number");
    }
    out = found->get<float>();
}

void ReadString(const Json& json, const char* name, std::string& out) {
    const auto found = json.find(name);
    if (found == json.end()) {
        return;
    }
    if (!found->is_string()) {
        throw std::runtime_error(std::string("member \"") + name + "\" is not a string");
    }
    out = found->get<std::string>();
}

// A member the caller does not read is taken when it has the expected type and otherwise left at
// the record's initial value: a server that sends "gameid" as text must not lose the player's value.
template <class T> void ReadIfTyped(const Json& json, const char* name, T& out) {
    // Swallowing the exception is enough to keep the initial value, since the readers assign out
    // only after their checks have passed.
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            ReadString(json, name, out);
        } else if constexpr (std::is_same_v<T, float>) {
            ReadFloat(json, name, out);
        } else {
            ReadInt(json, name, out);
        }
    } catch (const std::runtime_error&) {
    }
}

// "result" and the value member the caller reads must be right; the others are read leniently.
} // namespace

DataReply ServerReplies::ReadData(const std::string& text, ValueMember member) {
    const Json json = ParseReply(text);
    DataReply reply;
    ReadIfTyped(json, "uid", reply.uid);
    ReadIfTyped(json, "strKey", reply.strKey);
    ReadIfTyped(json, "gameid", reply.gameid);
    if (member == ValueMember::String) {
        ReadString(json, "strValue", reply.strValue);
    } else {
        ReadIfTyped(json, "strValue", reply.strValue);
    }
    if (member == ValueMember::Int) {
        ReadInt(json, "intValue", reply.intValue);
    } else {
        ReadIfTyped(json, "intValue", reply.intValue);
    }
    if (member == ValueMember::Float) {
        ReadFloat(json, "floatValue", reply.floatValue);
    } else {
        ReadIfTyped(json, "floatValue", reply.floatValue);
    }
    ReadInt(json, "result", reply.result);
    // Not an answer: a reply without its result, or one that says it has the value and leaves the
    // value out (the record would show its placeholder as the player's value).
    if (!json.contains("result")) {
        throw std::runtime_error("the reply has no \"result\": " + Log::Excerpt(text));
    }
    const char* value = member == ValueMember::String ? "strValue"
                        : member == ValueMember::Int  ? "intValue"
                                                      : "floatValue";
    if (reply.result == 0 && !json.contains(value)) {
        throw std::runtime_error(std::string("the reply has result 0 but no \"") + value +
                                 "\": " + Log::Excerpt(text));
    }
    return reply;
}

bool ServerReplies::ReadPutSucceeded(const std::string& text) {
    const Json json = ParseReply(text);
    const auto result = json.find("result");
    // A missing "result" throws instead of meaning false, so the caller can log a malformed reply
    // apart from a refused write.
    if (result == json.end() || !result->is_number_integer()) {
        throw std::runtime_error("the reply has no integer \"result\": " + Log::Excerpt(text));
    }
    // No range check is needed, as only zero matters and a non-zero number does not wrap to zero.
    return result->get<int64_t>() == 0;
}

CountryRankInfo ServerReplies::ReadCountryRankInfo(const std::string& text) {
    const Json json = ParseReply(text);
    CountryRankInfo info;
    // Here all five members are strict: one of the wrong type loses the whole record, while a
    // missing one stays 0.
    ReadInt(json, "countryId", info.countryId);
    ReadInt(json, "rank", info.rank);
    ReadInt(json, "tickets", info.tickets);
    ReadInt(json, "updateStatus", info.updateStatus);
    ReadInt(json, "result", info.result);
    return info;
}

RankReply ServerReplies::ReadRankReply(const std::string& text) {
    const Json json = ParseReply(text);
    const auto tickets = json.find("countryTickets");
    if (tickets == json.end()) {
        throw std::runtime_error("the reply has no \"countryTickets\"");
    }
    if (!tickets->is_string()) {
        throw std::runtime_error("\"countryTickets\" is not a string");
    }
    // The server sends the ranking as JSON text inside a string; wrapped, it reads as one record.
    const Json wrapped = ParseReply("{\"RankList\":" + tickets->get<std::string>() + "}");
    // A "countryTickets" text of [{"Country":1,"Rank":2}] has become
    // {"RankList":[{"Country":1,"Rank":2}]}. The wrapping is needed because ParseReply refuses a
    // bare array.
    const Json& list = wrapped.at("RankList");
    if (!list.is_array()) {
        throw std::runtime_error("\"countryTickets\" does not hold an array");
    }
    RankReply reply;
    // Rows keep the server's order. One bad entry throws and drops the rows read so far, so a
    // caller does not get a partial ranking; numbers missing from a row stay 0.
    for (const Json& item : list) {
        if (!item.is_object()) {
            throw std::runtime_error("a ranking entry is not an object");
        }
        CountryTickets row;
        ReadInt(item, "Country", row.Country);
        ReadInt(item, "Rank", row.Rank);
        ReadInt(item, "Tickets", row.Tickets);
        ReadInt(item, "UpdateStatus", row.UpdateStatus);
        reply.RankList.push_back(row);
    }
    return reply;
}
