#pragma once
// The settings every binary shares: one JSON file nested by the first word of the key
// (`gameServer.ipPort` is {"gameServer": {"ipPort": ...}}), over built-in defaults, under
// `--set key=value` overrides. Priority, highest first: Set (and --set), the file, the defaults.
//
// Values are kept as text and parsed when read; a value that does not parse as the key's type
// gives the built-in default and one warning line. Secret settings (signing prefixes) are never
// written to the log, and Describe shows them as "***".

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine;

enum class SettingType { String, Int, Float, Bool };

struct SettingDefault {
    std::string key;
    SettingType type = SettingType::String;
    std::string value;
    // Never logged; shown as "***" by Describe.
    bool secret = false;
};

// Every key a binary knows with its type and default, in the order Describe lists them: the
// engine's own (EngineSettings, SettingsDefaults.cpp; built at each call because some defaults
// follow the environment, the user data folder), then each table added since.
std::vector<SettingDefault> BuiltInSettings();
std::vector<SettingDefault> EngineSettings();

// Adds a table of defaults from above the engine (the game's, the servers'): every Settings made
// afterwards has its keys, and Global() gets them at once. A key already known keeps its first
// default. Keys starting with one of knownPrefixes are expected without a default (a read gives
// its fallback).
void AddSettingDefaults(std::vector<SettingDefault> table, std::vector<std::string> knownPrefixes = {});

// $XDG_DATA_HOME/rollway, else $HOME/.local/share/rollway.
std::string UserDataFolder();

class Settings {
public:
    // Only the built-in defaults.
    Settings();

    // Merges the file's values over the defaults. False, with an error line naming the file, when
    // the file cannot be read or is not a JSON object; its values are then not used at all.
    bool LoadFile(const std::string& path);
    // The same for text already in memory; origin names it in log lines.
    bool LoadText(std::string_view text, std::string_view origin);

    // Loads the command line's settings file (if any) and applies its overrides in order.
    // False when the settings file could not be used.
    bool Apply(const CommandLine& commandLine);

    // Highest priority; not logged.
    void Set(std::string_view key, std::string value);

    bool Has(std::string_view key) const;

    // Typed reads. For a key with a built-in default, a missing or unparsable value gives that
    // default; fallback serves keys without one (the analytics tokens, which later tables add).
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    static bool IsSecret(std::string_view key);
    // Keys outside the built-in tables that are still expected: a known prefix's.
    static bool IsKnownKey(std::string_view key);

    // Every setting as nested JSON text with its current value, secrets as "***"; the output is a
    // valid settings file.
    std::string Describe() const;

    // Where the store and the log file live: inside prefs.path.
    std::string StoreFilePath() const;
    std::string LogFilePath() const;

    // The binary's settings, filled at start from its command line.
    static Settings& Global();

private:
    friend void AddSettingDefaults(std::vector<SettingDefault>, std::vector<std::string>);
    // Adds the table's keys this Settings does not have yet, as built-in defaults.
    void AddBuiltIns(const std::vector<SettingDefault>& table);

    struct Entry {
        SettingType type = SettingType::String;
        bool secret = false;
        size_t order = 0;
        std::optional<std::string> builtIn;
        std::optional<std::string> file;
        std::optional<std::string> override;
    };

    const Entry* Find(std::string_view key) const;
    Entry& Insert(std::string_view key);
    const std::string* Current(std::string_view key) const;
    void WarnBadValue(std::string_view key, const std::string& value, std::string_view what,
                      const std::string& used) const;

    std::map<std::string, Entry, std::less<>> entries_;
    size_t builtInCount_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine
