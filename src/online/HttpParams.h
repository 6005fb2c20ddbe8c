#pragma once
// The parameters of one web account request: string keys with integer or string values, kept in
// the order they were first set (the posted JSON lists its members in that order). Setting a key
// that is already there replaces its value in place. Taken from HttpManager::Pool(), emptied by the
// caller first, owned by the request from SendData on.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class HttpParams {
public:
    using Value = std::variant<int64_t, std::string>;

    void Set(const std::string& key, Value value);
    void Set(const std::string& key, int value) { Set(key, Value(static_cast<int64_t>(value))); }
    void Set(const std::string& key, const char* value) { Set(key, Value(std::string(value))); }
    const Value* Find(std::string_view key) const;
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, Value>>& entries() const { return entries_; }

    // One JSON object: integers as numbers, strings as strings, members in order.
    std::string ToJson() const;

private:
    std::vector<std::pair<std::string, Value>> entries_;
};
