#include "server/ServerStore.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Json.h"
#include "platform/Log.h"

namespace rollway::server {

namespace {

std::vector<std::pair<int, int>> Ranked(const std::map<int, int>& totals) {
    std::vector<std::pair<int, int>> out(totals.begin(), totals.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

std::optional<int> Add(std::map<int, int>& totals, int country, int amount) {
    const int64_t sum = static_cast<int64_t>(totals[country]) + amount;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    totals[country] = static_cast<int>(sum);
    return totals[country];
}

void ReadTotals(const engine::Json& doc, const char* name, std::map<int, int>& totals) {
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_object()) {
        return;
    }
    for (const auto& [country, total] : it->items()) {
        if (total.is_number_integer()) {
            totals[std::stoi(country)] = total.get<int>();
        }
    }
}

} // namespace

ServerStore::ServerStore(std::string dataFile) : dataFile_(std::move(dataFile)) {}

bool ServerStore::Load() {
    if (dataFile_.empty() || !std::filesystem::exists(dataFile_)) {
        return true;
    }
    std::ifstream in(dataFile_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto doc = engine::ParseJson(text.str(), &error);
    if (!in || !doc || !doc->is_object()) {
        engine::Log::Error("server: cannot read the data file " + dataFile_ +
                           "; starting empty and leaving it alone");
        writable_ = false;
        return false;
    }
    std::lock_guard guard(lock_);
    try {
        if (const auto profiles = doc->find("profiles"); profiles != doc->end() && profiles->is_object()) {
            for (const auto& [uid, keys] : profiles->items()) {
                for (const auto& [key, value] : keys.items()) {
                    Value v;
                    v.strValue = value.value("strValue", std::string());
                    v.intValue = value.value("intValue", 0);
                    v.floatValue = value.value("floatValue", 0.0f);
                    profiles_[uid][key] = std::move(v);
                }
            }
        }
        ReadTotals(*doc, "tickets", tickets_);
        ReadTotals(*doc, "integrals", integrals_);
    } catch (const std::exception& e) {
        engine::Log::Error("server: the data file " + dataFile_ + " has a bad entry (" + e.what() +
                           "); starting empty and leaving it alone");
        profiles_.clear();
        tickets_.clear();
        integrals_.clear();
        writable_ = false;
        return false;
    }
    return true;
}

std::optional<ServerStore::Value> ServerStore::Get(const std::string& uid, const std::string& key) const {
    std::lock_guard guard(lock_);
    const auto user = profiles_.find(uid);
    if (user == profiles_.end()) {
        return std::nullopt;
    }
    const auto value = user->second.find(key);
    if (value == user->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

void ServerStore::Put(const std::string& uid, const std::string& key, Value value) {
    std::lock_guard guard(lock_);
    profiles_[uid][key] = std::move(value);
    SaveLocked();
}

std::optional<int> ServerStore::AddTickets(int country, int tickets) {
    std::lock_guard guard(lock_);
    const auto total = Add(tickets_, country, tickets);
    SaveLocked();
    return total;
}

std::optional<int> ServerStore::AddIntegral(int country, int votes) {
    std::lock_guard guard(lock_);
    const auto total = Add(integrals_, country, votes);
    SaveLocked();
    return total;
}

std::vector<std::pair<int, int>> ServerStore::Tickets() const {
    std::lock_guard guard(lock_);
    return Ranked(tickets_);
}

std::vector<std::pair<int, int>> ServerStore::Integrals() const {
    std::lock_guard guard(lock_);
    return Ranked(integrals_);
}

void ServerStore::SaveLocked() const {
    if (dataFile_.empty() || !writable_) {
        return;
    }
    engine::Json doc = engine::Json::object();
    engine::Json& profiles = doc["profiles"] = engine::Json::object();
    for (const auto& [uid, keys] : profiles_) {
        engine::Json& user = profiles[uid] = engine::Json::object();
        for (const auto& [key, value] : keys) {
            user[key] = {
                {"strValue", value.strValue}, {"intValue", value.intValue}, {"floatValue", value.floatValue}};
        }
    }
    auto totals = [](const std::map<int, int>& from) {
        engine::Json out = engine::Json::object();
        for (const auto& [country, total] : from) {
            out[std::to_string(country)] = total;
        }
        return out;
    };
    doc["tickets"] = totals(tickets_);
    doc["integrals"] = totals(integrals_);

    const std::string temp = dataFile_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(1);
        if (!out) {
            engine::Log::Error("server: cannot write the data file " + dataFile_);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, dataFile_, error);
    if (error) {
        engine::Log::Error("server: cannot replace the data file " + dataFile_ + ": " + error.message());
    }
}

} // namespace rollway::server
