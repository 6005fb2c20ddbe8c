#pragma once
// What the game asks of the device: its persistent id, model, system language, network interfaces
// and reachability, and the screen size. One instance per data folder; the game uses Global().

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The device's language as the locale names it. Chinese without a region or script is the generic
// value; the game maps these to its own three languages.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Malay,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// The enumerator's name, for log lines.
std::string_view SystemLanguageName(SystemLanguage language);

struct NetworkInterface {
    std::string name;
    // "Loopback", "Wireless", "Ethernet" or "Other", as adapter descriptions read elsewhere (the game
    // server client prefers an interface whose description names "Wireless").
    std::string description;
    // "AA:BB:CC:DD:EE:FF", or "" when the interface has none (loopback, tunnels).
    std::string hardwareAddress;
    bool isUp = false;
    bool isLoopback = false;
    // IPv4 and IPv6 addresses in text form.
    std::vector<std::string> addresses;
};

struct ScreenSize {
    int width = 540;
    int height = 960;
    bool operator==(const ScreenSize&) const = default;
};

class Device {
public:
    // Keeps the device id in dataFolder (the user data folder by default).
    Device();
    explicit Device(std::filesystem::path dataFolder);

    void SetDataFolder(std::filesystem::path dataFolder);

    // From LC_ALL, LC_MESSAGES, LANG (the first that is set and not empty), or the override.
    engine::SystemLanguage SystemLanguage() const;
    // Tests set the locale text here instead of the environment; nothing goes back to it.
    void SetLocaleOverride(std::optional<std::string> locale) { localeOverride_ = std::move(locale); }
    // The mapping of a locale text such as "zh_TW.UTF-8" or "zh-Hans".
    static engine::SystemLanguage LanguageOfLocale(std::string_view locale);

    // 32 lower-case hex digits, made from the system's random device on first use and kept in the
    // file "device-id" of the data folder. If the file cannot be written the id still holds for
    // this run.
    std::string UniqueDeviceId();

    // The machine's product name, else its architecture, else "desktop".
    std::string Model() const;

    std::vector<NetworkInterface> NetworkInterfaces() const;
    // The override when set; else the platform's probe when one is set (the browser's backend sets
    // navigator.onLine: a page sees no interfaces); else true when an interface other than loopback
    // is up with a routable address.
    bool IsNetworkReachable() const;
    void SetNetworkReachableOverride(std::optional<bool> reachable) { reachableOverride_ = reachable; }
    void SetNetworkProbe(std::function<bool()> probe) { networkProbe_ = std::move(probe); }
    static bool AnyReachable(const std::vector<NetworkInterface>& interfaces);

    // The window sets this when it opens or resizes.
    engine::ScreenSize ScreenSize() const { return screen_; }
    void SetScreenSize(int width, int height) { screen_ = {width, height}; }

    static Device& Global();

private:
    std::filesystem::path dataFolder_;
    std::optional<std::string> localeOverride_;
    std::optional<bool> reachableOverride_;
    std::function<bool()> networkProbe_;
    std::string deviceId_;
    engine::ScreenSize screen_;
};

} // namespace engine
