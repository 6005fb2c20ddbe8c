#pragma once
// One loaded table: rows by id, enumerated in the order of the file.
//
// Rows are shared and immutable. Whoever holds a row keeps it alive, so a reload (which builds new
// rows) never pulls a row out from under the track plan or a spawned object.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// Lets the manager hand out a table by kind and check its row type.
class CfgTableBase {
public:
    virtual ~CfgTableBase() = default;
};

template <class T> class CfgTable : public CfgTableBase {
public:
    using Row = std::shared_ptr<const T>;
    using Entry = std::pair<int, Row>;

    // The row with that id, or null.
    Row Get(int id) const {
        const auto it = index_.find(id);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }
    bool Contains(int id) const { return index_.contains(id); }

    // False (and nothing added) when the id is already there.
    bool Add(int id, Row row) {
        if (!index_.emplace(id, entries_.size()).second) {
            return false;
        }
        entries_.emplace_back(id, std::move(row));
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // (id, row) pairs in file order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int, size_t> index_;
};
