/*
 * Holds the program's settings as text under "group.name" keys and parses them when they are read.
 * A key can have an override, a file value and a built-in default, and Current picks the first
 * present in that order. LoadFile and LoadText fill the file layer, Set fills the override layer,
 * and Apply does both from the command line. The built-in table joins the engine's own settings
 * with those registered through AddSettingDefaults, which also decide which keys are known and
 * which are secret. Values that do not parse are reported once and replaced by a default.
 */
#include "engine/Settings.h"

#include "engine/CommandLine.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace {

// Stands in for the value of a secret setting in log lines and in Describe.
constexpr std::string_view kMasked = "***";
// Defaults and key prefixes registered at run time, shared by all Settings objects through
// Added().
struct AddedTables {
    std::vector<SettingDefault> defaults;
    std::vector<std::string> prefixes;
};

// Built on first call, so registration works even during static initialisation, whatever order the
// source files are initialised in.
AddedTables& Added() {
    static AddedTables added;
    return added;
}

std::string_view Trim(std::string_view text) {
    // The cast matters: isspace is undefined for a negative char, which bytes of UTF-8 text can
    // be.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text must be a number that fits: "12px" fails because parsing stops at the p, and
// "99999999999" fails as out of range. from_chars takes neither leading spaces nor a plus sign, so
// both are removed first.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    const auto value = ParseDouble(text);
    // 1e39 is a fine double but beyond the largest float, about 3.4e38; it has to be refused
    // before the cast, which is undefined for such values.
    if (!value || std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

// Case and outer spaces do not matter, so " Yes " is true. Other words and numbers, such as "2",
// give nothing rather than false.
std::optional<bool> ParseBool(std::string_view text) {
    std::string lower(Trim(text));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") {
        return true;
    }
    if (lower == "false" || lower == "0" || lower == "no" || lower == "off") {
        return false;
    }
    return std::nullopt;
}

// The text form of one JSON value of a settings file; nothing for null, arrays and objects.
std::optional<std::string> ScalarText(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "true" : "false";
    }
    if (value.is_number()) {
        // Numbers keep their JSON form and go through the same parsers as command-line text. 5.0
        // stays "5.0", so GetInt does not accept it.
        return value.dump();
    }
    return std::nullopt;
}

// Line and column of a byte offset, for parse errors: the parser's own message quotes the text
// around the error, which may be a secret.
std::string Position(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

// Uses XDG_DATA_HOME when it is absolute, else the home folder from HOME, then from the user
// database, then the working directory. With HOME=/home/u the result is
// /home/u/.local/share/rollway. The folder is only named here, not created.
std::string UserDataFolder() {
    // Relative XDG folders are ignored, as the base-directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "rollway").string();
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return (std::filesystem::path(home) / ".local" / "share" / "rollway").string();
}

// Builds a fresh list on each call. On a shared key the engine's entry wins and the added one is
// left out.
std::vector<SettingDefault> BuiltInSettings() {
    std::vector<SettingDefault> all = EngineSettings();
    for (const SettingDefault& def : Added().defaults) {
        if (std::none_of(all.begin(), all.end(), [&](const SettingDefault& d) { return d.key == def.key; })) {
            all.push_back(def);
        }
    }
    return all;
}

// The first registration of a key stays, so registering a table twice changes nothing.
void AddSettingDefaults(std::vector<SettingDefault> table, std::vector<std::string> knownPrefixes) {
    AddedTables& added = Added();
    for (SettingDefault& def : table) {
        const bool known = std::any_of(added.defaults.begin(), added.defaults.end(),
                                       [&](const SettingDefault& d) { return d.key == def.key; });
        if (!known) {
            added.defaults.push_back(std::move(def));
        }
    }
    for (std::string& prefix : knownPrefixes) {
        if (std::find(added.prefixes.begin(), added.prefixes.end(), prefix) == added.prefixes.end()) {
            added.prefixes.push_back(std::move(prefix));
        }
    }
    // Brings the global object up to date if it already exists. Other Settings objects constructed
    // earlier do not receive the new defaults.
    Settings::Global().AddBuiltIns(BuiltInSettings());
}

Settings::Settings() {
    AddBuiltIns(BuiltInSettings());
}

// Can run repeatedly on a growing table. Keys that already have a default keep it and their order.
// A key so far known only from a file or an override keeps those values and gains its type,
// secrecy and default.
void Settings::AddBuiltIns(const std::vector<SettingDefault>& table) {
    for (const SettingDefault& def : table) {
        auto it = entries_.find(def.key);
        if (it != entries_.end() && it->second.builtIn) {
            continue;
        }
        Entry& entry = it != entries_.end() ? it->second : entries_[def.key];
        entry.type = def.type;
        entry.secret = def.secret;
        entry.order = builtInCount_++;
        entry.builtIn = def.value;
    }
}

Settings& Settings::Global() {
    static Settings global;
    return global;
}

// Answers from the built-in table alone, so it works without a Settings object.
bool Settings::IsSecret(std::string_view key) {
    for (const auto& def : BuiltInSettings()) {
        if (def.key == key) {
            return def.secret;
        }
    }
    return false;
}

bool Settings::IsKnownKey(std::string_view key) {
    for (const std::string& prefix : Added().prefixes) {
        // Something must follow the prefix: with "a." registered, "a.x" is known but "a." alone is
        // not.
        if (key.size() > prefix.size() && key.starts_with(prefix)) {
            return true;
        }
    }
    const auto defs = BuiltInSettings();
    return std::any_of(defs.begin(), defs.end(), [&](const SettingDefault& d) { return d.key == key; });
}

// Returns null for a key with no entry; the typed getters rely on this to tell whether there is a
// default to fall back on.
const Settings::Entry* Settings::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Returns the existing entry or makes one without a default, so a value can be stored before its
// key is registered.
Settings::Entry& Settings::Insert(std::string_view key) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    Entry& entry = entries_[std::string(key)];
    entry.order = entries_.size() + 1000000; // after the built-in keys, then by name
    return entry;
}

// Returns a pointer into the entry itself, so it must not be kept across a change to that setting.
// An empty text still counts as a value: setting a key to "" hides its file value and default.
const std::string* Settings::Current(std::string_view key) const {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->override) {
        return &*entry->override;
    }
    if (entry->file) {
        return &*entry->file;
    }
    if (entry->builtIn) {
        return &*entry->builtIn;
    }
    return nullptr;
}

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read settings file " + path + "; using the built-in settings");
        return false;
    }
    std::ostringstream text;
    // Reads the file whole, since Position needs the full text to turn an error offset into a line
    // and column.
    text << in.rdbuf();
    return LoadText(text.str(), "settings file " + path);
}

// Merges into the file layer: keys absent from the text keep what an earlier load gave them.
// Overrides are not touched and still win.
bool Settings::LoadText(std::string_view text, std::string_view origin) {
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        Log::Error(std::string(origin) + " is not valid JSON (" + Position(text, e.byte) +
                   "); using the built-in settings");
        return false;
    } catch (const Json::exception&) {
        Log::Error(std::string(origin) + " is not valid JSON; using the built-in settings");
        return false;
    }
    if (!doc.is_object()) {
        Log::Error(std::string(origin) + " is not a JSON object; using the built-in settings");
        return false;
    }
    // Values are gathered first and stored after the whole document has been walked, so a text
    // that does not parse or is not an object leaves the settings unchanged.
    std::vector<std::pair<std::string, std::string>> values;
    auto take = [&](const std::string& key, const Json& value) {
        if (auto scalar = ScalarText(value)) {
            values.emplace_back(key, std::move(*scalar));
        } else {
            Log::Warning(std::string(origin) + ": " + key + " is not a single value; ignored");
        }
    };
    for (const auto& [group, members] : doc.items()) {
        if (members.is_object()) {
            // Only one level of grouping is opened: {"a": {"b": 1}} gives "a.b", while an object
            // inside "a" is skipped with a warning.
            for (const auto& [name, value] : members.items()) {
                take(group + "." + name, value);
            }
        } else {
            // A flat "group.name" key at the top level reads the same.
            take(group, members);
        }
    }
    for (auto& [key, value] : values) {
        // An unknown key only earns a warning; its value is stored and can be read like any other.
        if (!IsKnownKey(key)) {
            Log::Warning(std::string(origin) + ": unknown setting " + key);
        }
        Insert(key).file = std::move(value);
    }
    return true;
}

// The result speaks for the settings file alone, and is true when none is named. Overrides are
// applied even if the file failed.
bool Settings::Apply(const CommandLine& commandLine) {
    bool ok = true;
    if (!commandLine.settingsFile.empty()) {
        ok = LoadFile(commandLine.settingsFile);
    }
    for (const auto& [key, value] : commandLine.overrides) {
        if (!IsKnownKey(key)) {
            Log::Warning("--set: unknown setting " + key);
        }
        Log::Info("setting " + key + "=" + (IsSecret(key) ? std::string(kMasked) : value));
        Set(key, value);
    }
    return ok;
}

// Takes any text without checking it; a value of the wrong type shows up only when a typed getter
// reads it.
void Settings::Set(std::string_view key, std::string value) {
    Insert(key).override = std::move(value);
}

// True for a key with only a built-in default too.
bool Settings::Has(std::string_view key) const {
    return Current(key) != nullptr;
}

void Settings::WarnBadValue(std::string_view key, const std::string& value, std::string_view what,
                            const std::string& used) const {
    // Each pair of key and bad value is reported once, so a getter called every frame does not
    // flood the log. The newline keeps the pairs apart: "ab" with "c" differs from "a" with "bc".
    std::string id = std::string(key) + '\n' + value;
    if (!warned_.insert(std::move(id)).second) {
        return;
    }
    const bool secret = IsSecret(key);
    Log::Warning("setting " + std::string(key) + ": \"" + (secret ? std::string(kMasked) : value) +
                 "\" is not " + std::string(what) + "; using " + (secret ? std::string(kMasked) : used));
}

// Any text is a valid string, so nothing is parsed or warned about; the fallback serves only a key
// with no value in any layer.
std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const std::string* value = Current(key);
    return value != nullptr ? *value : std::string(fallback);
}

namespace {

// The shared rule of the typed reads: the current value if it parses, else the built-in default
// if that parses, else the caller's fallback.
template <typename T, typename Parse>
T TypedRead(const std::string* current, const std::string* builtIn, T fallback, Parse parse,
            const auto& warn) {
    std::optional<T> def = builtIn != nullptr ? parse(*builtIn) : std::nullopt;
    // Worked out before the current value is tried, so the warning can name what will be used.
    // With "fast" set, a default of "60" and a fallback of 30, the result is 60.
    const T used = def.value_or(fallback);
    // No current value also means no built-in default, so the caller's fallback is returned
    // without a warning.
    if (current == nullptr) {
        return used;
    }
    if (auto value = parse(*current)) {
        return *value;
    }
    warn(*current, used);
    return used;
}

} // namespace

// A bad override falls back to the built-in default, not to the file value beneath it: override
// "x", file "40" and default "60" give 60.
int Settings::GetInt(std::string_view key, int fallback) const {
    const Entry* entry = Find(key);
    return TypedRead<int>(Current(key), entry && entry->builtIn ? &*entry->builtIn : nullptr, fallback,
                          ParseInt, [&](const std::string& bad, int used) {
                              WarnBadValue(key, bad, "an integer", std::to_string(used));
                          });
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const Entry* entry = Find(key);
    return TypedRead<float>(Current(key), entry && entry->builtIn ? &*entry->builtIn : nullptr, fallback,
                            ParseFloat, [&](const std::string& bad, float used) {
                                std::ostringstream text;
                                // Stream output keeps the number short in the warning: 0.5 prints
                                // as "0.5", where to_string would give "0.500000".
                                text << used;
                                WarnBadValue(key, bad, "a number", text.str());
                            });
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const Entry* entry = Find(key);
    return TypedRead<bool>(Current(key), entry && entry->builtIn ? &*entry->builtIn : nullptr, fallback,
                           ParseBool, [&](const std::string& bad, bool used) {
                               WarnBadValue(key, bad, "true or false", used ? "true" : "false");
                           });
}

// Gives the values in force as indented JSON, grouped by the part of the key before the dot. Keys
// with no value in any layer are left out.
std::string Settings::Describe() const {
    std::vector<std::pair<const std::string*, const Entry*>> sorted;
    for (const auto& [key, entry] : entries_) {
        sorted.emplace_back(&key, &entry);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    Json doc = Json::object();
    for (const auto& [key, entry] : sorted) {
        const std::string* value = Current(*key);
        if (value == nullptr) {
            continue;
        }
        Json shown;
        // Secrecy is tested before the type, so a secret number or flag is masked as well.
        if (entry->secret) {
            shown = kMasked;
        } else if (entry->type == SettingType::Int && ParseInt(*value)) {
            shown = *ParseInt(*value);
        } else if (entry->type == SettingType::Float && ParseDouble(*value)) {
            shown = *ParseDouble(*value);
        } else if (entry->type == SettingType::Bool && ParseBool(*value)) {
            shown = *ParseBool(*value);
        } else {
            shown = *value;
        }
        // Splits at the first dot only: "a.b.c" becomes member "b.c" of group "a", which LoadText
        // joins back into the same key.
        const auto dot = key->find('.');
        if (dot == std::string::npos) {
            doc[*key] = std::move(shown);
        } else {
            Json& group = doc[key->substr(0, dot)];
            // The slot is null when new, or may hold the plain value of a key named like the
            // group; it has to be an object before a member can be added.
            if (!group.is_object()) {
                group = Json::object();
            }
            group[key->substr(dot + 1)] = std::move(shown);
        }
    }
    // Replace, not throw, on text that is not UTF-8 (a --set value can hold any bytes).
    return doc.dump(2, ' ', false, Json::error_handler_t::replace);
}

// Follows the current prefs.path, so a later override moves the result. With no value for it, the
// path is just the file name, relative to the working directory.
std::string Settings::StoreFilePath() const {
    return (std::filesystem::path(GetString("prefs.path")) / "prefs.db").string();
}

// Puts the log in the same folder as the store file, so changing prefs.path moves both.
std::string Settings::LogFilePath() const {
    return (std::filesystem::path(GetString("prefs.path")) / "rollway.log").string();
}

} // namespace engine
