#include "online/HttpParams.h"

#include <algorithm>

#include "engine/Json.h"

void HttpParams::Set(const std::string& key, Value value) {
    auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    if (found != entries_.end()) {
        found->second = std::move(value);
    } else {
        entries_.emplace_back(key, std::move(value));
    }
}

const HttpParams::Value* HttpParams::Find(std::string_view key) const {
    auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
    return found == entries_.end() ? nullptr : &found->second;
}

std::string HttpParams::ToJson() const {
    engine::Json json = engine::Json::object();
    for (const auto& entry : entries_) {
        const std::string& key = entry.first;
        std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
    }
    // A name read back from a damaged store can hold bytes that are not UTF-8; they go out as U+FFFD
    // rather than stopping the request (and the game) with an exception.
    return json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}
