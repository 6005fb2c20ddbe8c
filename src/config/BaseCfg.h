#pragma once
// The base of every table row, and the generic table reader.
//
// A table is one text asset holding a JSON array of row objects. Load reads the rows in file order:
// each element becomes a new, default-initialised row whose Parse fills it, and the row is added
// under its id. The first error (missing asset, text that is not an array of objects, a row that
// does not parse, a repeated id) throws CfgError and ends the table; rows added before it stay.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "config/CfgRead.h"
#include "config/CfgTable.h"

class BaseCfg {
public:
    virtual ~BaseCfg() = default;

    int id = 0;

    // Fills the row from one row object; path names the table in messages. Does nothing here.
    virtual void Parse(const std::string& path, const nlohmann::ordered_json& data);

    template <class T> static void Load(const std::string& path, CfgTable<T>& table) {
        ReadRows(path, [&](const nlohmann::ordered_json& data) {
            auto row = std::make_shared<T>();
            row->Parse(path, data);
            AddRow(table.Add(row->id, row), row->id);
        });
    }

private:
    // Reads the asset at path and calls eachRow for every element, in order.
    static void ReadRows(const std::string& path,
                         const std::function<void(const nlohmann::ordered_json&)>& eachRow);
    // Throws when added is false: the id was already in the table.
    static void AddRow(bool added, int id);
};
