#pragma once
// The store game code reaches without holding one: static calls on the Prefs the app installs at
// start. Until a store is installed the calls use a store in memory (nothing reaches the disk) and
// the first such call logs one warning (again after each Install or Close).

#include <string>

namespace engine {

class Prefs;
enum class PrefsFault;

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Uses a store the app owns (nullptr: none); the store must outlive its installation.
    static void Install(Prefs* prefs);
    // Opens a store at filePath that PlayerPrefs owns, and installs it. False when the file cannot
    // be opened; the installed store then works in memory and retries on every flush.
    static bool Open(const std::string& filePath);
    // Flushes and closes the owned store, and leaves no store installed.
    static void Close();
    // The installed store, or nullptr.
    static Prefs* Installed();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, std::string defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, std::string value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static bool Flush();
    // Why the installed store cannot write just now (PrefsFault::None when it can).
    static PrefsFault Fault();
};

} // namespace engine
