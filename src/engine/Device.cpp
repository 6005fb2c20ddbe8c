/*
 * Answers questions about the machine from environment variables, small system files and the
 * interface list. The device id is the one answer kept between runs: it is loaded or made on first
 * request, then served from memory until the data folder changes. Locale texts are cut into parts
 * and looked up in one language table, which also supplies the names. Reachability is worked out
 * from a fresh interface list unless an override or a probe answers first. No lock guards the
 * members, so callers must order changes and reads themselves.
 */
#include "engine/Device.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <iterator>
#include <net/if.h>
#include <netinet/in.h>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>

namespace engine {

namespace {

struct LanguageRow {
    SystemLanguage language;
    std::string_view name;
    // Language codes of the locale, space separated.
    std::string_view codes;
};

// Codes must be lower case, as they are compared with lowered locale parts. A row with no codes is
// not found by code: the two Chinese variants are picked in LanguageOfLocale, and Unknown is its
// fallback. "iw" and "in" are older codes for Hebrew and Indonesian.
constexpr std::array kLanguages = {
    LanguageRow{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    LanguageRow{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageRow{SystemLanguage::Basque, "Basque", "eu"},
    LanguageRow{SystemLanguage::Belarusian, "Belarusian", "be"},
    LanguageRow{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    LanguageRow{SystemLanguage::Catalan, "Catalan", "ca"},
    LanguageRow{SystemLanguage::Chinese, "Chinese", "zh"},
    LanguageRow{SystemLanguage::ChineseSimplified, "ChineseSimplified", ""},
    LanguageRow{SystemLanguage::ChineseTraditional, "ChineseTraditional", ""},
    LanguageRow{SystemLanguage::Czech, "Czech", "cs"},
    LanguageRow{SystemLanguage::Danish, "Danish", "da"},
    LanguageRow{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageRow{SystemLanguage::English, "English", "en"},
    LanguageRow{SystemLanguage::Estonian, "Estonian", "et"},
    LanguageRow{SystemLanguage::Faroese, "Faroese", "fo"},
    LanguageRow{SystemLanguage::Finnish, "Finnish", "fi"},
    LanguageRow{SystemLanguage::French, "French", "fr"},
    LanguageRow{SystemLanguage::German, "German", "de"},
    LanguageRow{SystemLanguage::Greek, "Greek", "el"},
    LanguageRow{SystemLanguage::Hebrew, "Hebrew", "he iw"},
    LanguageRow{SystemLanguage::Hindi, "Hindi", "hi"},
    LanguageRow{SystemLanguage::Hungarian, "Hungarian", "hu"},
    LanguageRow{SystemLanguage::Icelandic, "Icelandic", "is"},
    LanguageRow{SystemLanguage::Indonesian, "Indonesian", "id in"},
    LanguageRow{SystemLanguage::Italian, "Italian", "it"},
    LanguageRow{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageRow{SystemLanguage::Korean, "Korean", "ko"},
    LanguageRow{SystemLanguage::Latvian, "Latvian", "lv"},
    LanguageRow{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    LanguageRow{SystemLanguage::Malay, "Malay", "ms"},
    LanguageRow{SystemLanguage::Norwegian, "Norwegian", "no nb nn"},
    LanguageRow{SystemLanguage::Polish, "Polish", "pl"},
    LanguageRow{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageRow{SystemLanguage::Romanian, "Romanian", "ro"},
    LanguageRow{SystemLanguage::Russian, "Russian", "ru"},
    LanguageRow{SystemLanguage::SerboCroatian, "SerboCroatian", "sh sr hr bs"},
    LanguageRow{SystemLanguage::Slovak, "Slovak", "sk"},
    LanguageRow{SystemLanguage::Slovenian, "Slovenian", "sl"},
    LanguageRow{SystemLanguage::Spanish, "Spanish", "es"},
    LanguageRow{SystemLanguage::Swedish, "Swedish", "sv"},
    LanguageRow{SystemLanguage::Thai, "Thai", "th"},
    LanguageRow{SystemLanguage::Turkish, "Turkish", "tr"},
    LanguageRow{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    LanguageRow{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    LanguageRow{SystemLanguage::Unknown, "Unknown", ""},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Compares whole words, so "n" does not match "no nb nn". For "nb" the first word "no" differs,
// three characters are dropped, and "nb nn" then matches at its start. An empty list matches
// nothing, not even an empty code.
bool HasCode(std::string_view codes, std::string_view code) {
    while (!codes.empty()) {
        const auto space = codes.find(' ');
        // Without a space, the count is npos and substr takes the rest, so the last word is still
        // compared before the loop ends.
        if (codes.substr(0, space) == code) {
            return true;
        }
        if (space == std::string_view::npos) {
            break;
        }
        codes.remove_prefix(space + 1);
    }
    return false;
}

std::string Trimmed(std::string text) {
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    // base() of the reverse search points just past the last character that is not a space. Text
    // of spaces alone is already empty by now, and this erases an empty range.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

// Nothing means that the file could not be opened. A file that opens but yields no bytes gives an
// empty string, so callers check the content too.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return std::nullopt;
    }
    std::string text;
    // The files read here are a line long; a bounded read keeps a strange file from costing much.
    text.resize(4096);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the stream in a failed state, which is
    // expected here. gcount() still holds the bytes that were read, 33 for a stored id and its
    // newline.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

bool IsHexId(const std::string& id) {
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string NewDeviceId() {
    std::array<uint32_t, 4> words{};
    try {
        std::random_device device;
        for (auto& w : words) {
            w = device();
        }
    } catch (const std::exception&) {
        // No system entropy source: the clock and process id still make ids that differ per device.
        std::seed_seq seq{
            static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
            static_cast<uint64_t>(getpid())};
        std::mt19937 fallback(seq);
        // Fills all four words again, including those set before the random device threw.
        for (auto& w : words) {
            w = fallback();
        }
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (uint32_t w : words) {
        // Goes from the highest four bits to the lowest and keeps leading zeros: 0x2A becomes
        // "0000002a". Four words of eight digits give the 32 that IsHexId demands when the file is
        // read back.
        for (int shift = 28; shift >= 0; shift -= 4) {
            id.push_back(kDigits[(w >> shift) & 0xF]);
        }
    }
    return id;
}

bool IsRoutable(const std::string& address) {
    if (address.find(':') != std::string::npos) {
        const std::string a = Lower(address);
        const bool linkLocal = a.size() >= 4 && a.starts_with("fe") &&
                               (a[2] == '8' || a[2] == '9' || a[2] == 'a' || a[2] == 'b');
        return a != "::1" && !linkLocal;
    }
    return !address.starts_with("127.") && !address.starts_with("169.254.");
}

} // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& row : kLanguages) {
        if (row.language == language) {
            return row.name;
        }
    }
    return "Unknown";
}

Device::Device() : Device(UserDataFolder()) {}

// Touches no file: the folder is first read or made when UniqueDeviceId needs it.
Device::Device(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

Device& Device::Global() {
    // Built on the first call, which is also when UserDataFolder() is asked; later changes of
    // folder go through SetDataFolder.
    static Device global;
    return global;
}

void Device::SetDataFolder(std::filesystem::path dataFolder) {
    if (dataFolder != dataFolder_) {
        dataFolder_ = std::move(dataFolder);
        // The cached id belongs to the old folder. Clearing it makes the next UniqueDeviceId load
        // or create the one in the new folder; setting the same folder again keeps the cache.
        deviceId_.clear();
    }
}

// "zh_TW.UTF-8" is cut to "zh_TW", split into "zh" and "tw", and gives ChineseTraditional. "C"
// matches no row and gives Unknown. The enum needs its engine:: prefix because the member function
// SystemLanguage hides the name inside the class.
engine::SystemLanguage Device::LanguageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or the tag form language[-Script][-REGION].
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // With <= the loop runs at least once, so even an empty text yields one empty part and
    // parts.front() is valid. A separator at the very end likewise adds an empty part, as substr
    // accepts a start equal to the size.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) {
            end = locale.size();
        }
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& code = parts.front();
    if (code.empty()) {
        return engine::SystemLanguage::Unknown;
    }
    if (code == "zh") {
        // The first part that decides wins. In "zh-Hans-HK" the script comes before the region, so
        // the result is ChineseSimplified although "hk" alone would mean ChineseTraditional.
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") {
                return engine::SystemLanguage::ChineseSimplified;
            }
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") {
                return engine::SystemLanguage::ChineseTraditional;
            }
        }
        return engine::SystemLanguage::Chinese;
    }
    for (const auto& row : kLanguages) {
        if (HasCode(row.codes, code)) {
            return row.language;
        }
    }
    return engine::SystemLanguage::Unknown;
}

engine::SystemLanguage Device::SystemLanguage() const {
    if (localeOverride_) {
        return LanguageOfLocale(*localeOverride_);
    }
    // The first variable with a value decides, even when its locale is not recognised: LC_ALL=C
    // with LANG=de_DE gives Unknown, not German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') {
            return LanguageOfLocale(value);
        }
    }
    return engine::SystemLanguage::Unknown;
}

// Tries memory, then the file, then makes a new id. Case and surrounding spaces in the file are
// forgiven; other content is logged as damaged and replaced. A missing file leads to a new id
// without a warning.
std::string Device::UniqueDeviceId() {
    if (!deviceId_.empty()) {
        return deviceId_;
    }
    const auto file = dataFolder_ / "device-id";
    if (auto text = ReadSmallFile(file)) {
        std::string id = Lower(Trimmed(std::move(*text)));
        if (IsHexId(id)) {
            deviceId_ = std::move(id);
            return deviceId_;
        }
        Log::Warning("device id file " + file.string() + " is damaged; making a new id");
    }
    // Set before storing, so that a failed write still leaves one stable id for this run.
    deviceId_ = NewDeviceId();
    // Written aside and renamed so that a killed process never leaves half an id behind.
    std::error_code ec;
    // The error is not examined here: if the folder is missing, opening the temporary file fails
    // and stored stays false.
    std::filesystem::create_directories(dataFolder_, ec);
    const auto temp = dataFolder_ / "device-id.tmp";
    bool stored = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << deviceId_ << '\n';
        // Buffered bytes may reach the disk only on close, so the stream state is tested after it;
        // an earlier test could miss a full disk.
        out.close();
        stored = static_cast<bool>(out);
    }
    if (stored) {
        // The temporary file sits in the same folder because a rename cannot cross file systems.
        // On POSIX it replaces an existing, damaged file in one step.
        std::filesystem::rename(temp, file, ec);
        stored = !ec;
    }
    if (!stored) {
        std::filesystem::remove(temp, ec);
        Log::Warning("cannot store the device id in " + file.string());
    }
    return deviceId_;
}

// The product name comes from a file that Linux fills from the firmware. Where it is missing or
// blank, uname supplies the architecture, such as "x86_64".
std::string Device::Model() const {
    if (auto name = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name")) {
        std::string model = Trimmed(std::move(*name));
        if (!model.empty()) {
            return model;
        }
    }
    utsname info{};
    if (uname(&info) == 0 && info.machine[0] != '\0') {
        return info.machine;
    }
    return "desktop";
}

std::vector<NetworkInterface> Device::NetworkInterfaces() const {
    std::vector<NetworkInterface> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("cannot list the network interfaces");
        return result;
    }
    for (const ifaddrs* ifa = list; ifa != nullptr; ifa = ifa->ifa_next) {
        if (ifa->ifa_name == nullptr) {
            continue;
        }
        // getifaddrs returns an entry per address, so an interface with IPv4 and IPv6 appears more
        // than once. Entries are merged by name into one result.
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const NetworkInterface& n) { return n.name == ifa->ifa_name; });
        if (it == result.end()) {
            result.push_back({});
            // push_back may move the vector's storage, so the iterator is taken anew.
            it = std::prev(result.end());
            it->name = ifa->ifa_name;
        }
        it->isUp = it->isUp || (ifa->ifa_flags & IFF_UP) != 0;
        it->isLoopback = it->isLoopback || (ifa->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry may carry no address; its interface is still listed with its flags.
        if (ifa->ifa_addr == nullptr) {
            continue;
        }
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (ifa->ifa_addr->sa_family == AF_INET) {
            raw = &reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr;
        } else if (ifa->ifa_addr->sa_family == AF_INET6) {
            raw = &reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr)->sin6_addr;
        }
        // Other address families leave raw null and add no text. The buffer is sized for IPv6,
        // which also fits IPv4.
        if (raw != nullptr && inet_ntop(ifa->ifa_addr->sa_family, raw, text, sizeof text) != nullptr) {
            it->addresses.emplace_back(text);
        }
    }
    // Names and addresses have been copied into result, so the pass below no longer needs the
    // list.
    freeifaddrs(list);

    for (auto& n : result) {
        const std::filesystem::path sys = std::filesystem::path("/sys/class/net") / n.name;
        if (auto address = ReadSmallFile(sys / "address")) {
            std::string mac = Trimmed(std::move(*address));
            std::transform(mac.begin(), mac.end(), mac.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            // Turns "00:00:00:00:00:00" into no address. Empty text also passes the test and stays
            // empty.
            const bool allZero =
                std::all_of(mac.begin(), mac.end(), [](char c) { return c == '0' || c == ':'; });
            n.hardwareAddress = allZero ? "" : mac;
        }
        std::error_code ec;
        // The order matters: wireless adapters commonly report the same type as wired ones, so
        // their folders are looked for before the type is read. With ec given, a failed lookup
        // counts as absent instead of throwing.
        if (n.isLoopback) {
            n.description = "Loopback";
        } else if (std::filesystem::exists(sys / "wireless", ec) ||
                   std::filesystem::exists(sys / "phy80211", ec)) {
            n.description = "Wireless";
        } else if (auto type = ReadSmallFile(sys / "type"); type && Trimmed(*type) == "1") {
            n.description = "Ethernet";
        } else {
            n.description = "Other";
        }
    }
    return result;
}

// One interface must meet all conditions itself: a loopback that is up and a downed adapter with a
// good address do not add up to reachable. An empty list gives false.
bool Device::AnyReachable(const std::vector<NetworkInterface>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterface& n) {
        return n.isUp && !n.isLoopback && std::any_of(n.addresses.begin(), n.addresses.end(), IsRoutable);
    });
}

bool Device::IsNetworkReachable() const {
    // Tests whether an override is present, not its value, so an override of false is honoured.
    if (reachableOverride_) {
        return *reachableOverride_;
    }
    if (networkProbe_) {
        return networkProbe_();
    }
    return AnyReachable(NetworkInterfaces());
}

} // namespace engine
