/*
 * Offers helpers for hashing, hex and number text, file listing, integer lists in the preferences,
 * and node changes. The four text MD5 variants meet in Md5Text, and HexOf writes the digits for
 * them, for md5file and for ByteToHexStr. SetIntList and GetIntList share their key names through
 * ListCountKey. The one value kept here between calls is adjustor. Failures mostly show in the
 * result, as an empty string, nullopt or false, while md5file throws.
 */
#include "framework/Utils.h"

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/WallClock.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cfenv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fnmatch.h>
#include <netdb.h>
#include <stdexcept>

namespace FrameWork {

// Negative means not worked out yet; GetMatchSceenAdjustor replaces it with 0 or 1.
float Utils::adjustor = -1.0f;

namespace {

// Writes the high half of each byte first, so 0x3A becomes "3a" or "3A".
std::string HexOf(const uint8_t* bytes, size_t count, bool upper) {
    static constexpr char lower[] = "0123456789abcdef";
    static constexpr char upperDigits[] = "0123456789ABCDEF";
    const char* digits = upper ? upperDigits : lower;
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0f]);
    }
    return out;
}

std::string Md5Text(std::string_view text, bool sixteen, bool upper) {
    const auto digest = engine::Md5(text);
    // The short form is the middle of the long one: bytes 4 to 11 of the digest, which are
    // characters 8 to 23 of the 32.
    std::string hex =
        sixteen ? HexOf(digest.data() + 4, 8, upper) : HexOf(digest.data(), digest.size(), upper);
    if (!sixteen && hex.size() < 32) {
        engine::Log::Error("32位 加密错误！！长度不对");
    }
    if (sixteen && hex.size() <= 15) {
        engine::Log::Error("16位 加密错误！！长度不对");
    }
    return hex;
}

// Rounds to the given number of decimals with halves to the even neighbour.
double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint follows the current rounding mode, so the mode is set for this call and then put
    // back for the caller. With 0 decimals, 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(saved);
    return rounded;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The count is stored under this key and each element under it plus its index: "a" gives
// "aIntList", "aIntList0", "aIntList1".
std::string ListCountKey(const std::string& key) {
    return key + "IntList";
}

} // namespace

int64_t Utils::GetTime() {
    const double seconds = engine::WallClock::UnixSeconds();
    // Rounds to the nearest second instead of cutting off, so the result can be up to half a
    // second ahead of the clock: 100.6 gives 101.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const auto rounded = static_cast<int64_t>(std::nearbyint(seconds));
    std::fesetround(saved);
    return rounded;
}

std::string Utils::MD5Encrypt32Small(std::string_view text) {
    return Md5Text(text, false, false);
}
std::string Utils::MD5Encrypt32Big(std::string_view text) {
    return Md5Text(text, false, true);
}
std::string Utils::MD5Encrypt16Small(std::string_view text) {
    return Md5Text(text, true, false);
}
std::string Utils::MD5Encrypt16Big(std::string_view text) {
    return Md5Text(text, true, true);
}

std::string Utils::md5file(const std::string& file) {
    int64_t size = 0;
    return md5file(file, size);
}

std::string Utils::md5file(const std::string& file, int64_t& size) {
    std::string error;
    const auto digest = engine::Md5OfFile(file, &size, &error);
    // An unreadable file ends in an exception, so callers of either overload must be ready to
    // catch it.
    if (!digest) {
        throw std::runtime_error("md5file() fail, error:" + error);
    }
    return HexOf(digest->data(), digest->size(), false);
}

std::optional<std::vector<uint8_t>> Utils::HexStrToBytes(std::string_view hex) {
    std::string digits;
    digits.reserve(hex.size());
    // Spaces alone are dropped; any other character that is not a hex digit makes the whole result
    // nullopt.
    for (char c : hex) {
        if (c != ' ') {
            digits.push_back(c);
        }
    }
    std::vector<uint8_t> bytes;
    bytes.reserve((digits.size() + 1) / 2);
    // "1A F" becomes "1AF" and gives the bytes 0x1A and 0x0F. Empty input gives an empty list, not
    // nullopt.
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]);
        if (high < 0) {
            return std::nullopt;
        }
        if (i + 1 == digits.size()) {
            // The odd last digit is padded with a space and so stands alone.
            bytes.push_back(static_cast<uint8_t>(high));
            break;
        }
        const int low = HexDigit(digits[i + 1]);
        if (low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string Utils::ByteToHexStr(const std::vector<uint8_t>& bytes) {
    return HexOf(bytes.data(), bytes.size(), true);
}

std::string Utils::GetFileSize(int size) {
    // 1048576 itself still counts as kB; 1572864 gives "1.5MB".
    if (size > 1048576) {
        return fmt::format("{}MB", RoundHalfEven(size / 1048576.0, 2));
    }
    return fmt::format("{}kB", RoundHalfEven(size / 1024.0, 2));
}

std::string Utils::Get2DigitsNumberStr(float number) {
    const std::string text = fmt::format("{}", number);
    return number < 10.0f ? "0" + text : text;
}

int Utils::RoundToInt(float value) {
    // lround takes halves away from zero whatever the rounding mode, unlike RoundHalfEven: 2.5
    // gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

float Utils::SelectNumberBetween2Number(float n, float a, float b) {
    // std::clamp needs its lower bound first, so a and b are sorted and callers may pass them in
    // either order.
    return std::clamp(n, std::min(a, b), std::max(a, b));
}

std::string Utils::MidStrEx(std::string_view source, std::string_view start, std::string_view end,
                            bool findLast, bool withStart, bool withEnd) {
    // An empty delimiter would match at once, without marking any place in the text.
    if (start.empty() || end.empty()) {
        engine::Log::Error("MidStrEx Err:empty delimiter");
        return "";
    }
    // findLast affects the start delimiter only; the end is the first one after it. In "a[b][c]"
    // with "[" and "]" the result is "b", or "c" with findLast, and "[c]" with both delimiters
    // kept.
    const size_t startAt = findLast ? source.rfind(start) : source.find(start);
    if (startAt == std::string_view::npos) {
        return "";
    }
    const size_t afterStart = startAt + start.size();
    const size_t endAt = source.find(end, afterStart);
    if (endAt == std::string_view::npos) {
        return "";
    }
    const size_t from = withStart ? startAt : afterStart;
    const size_t to = withEnd ? endAt + end.size() : endAt;
    return std::string(source.substr(from, to - from));
}

// Blocks the calling thread while the name is resolved. The first address found is returned, in
// IPv4 or IPv6 form, and a failed lookup gives an empty string.
std::string Utils::GetIp(const std::string& dnsName) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(dnsName.c_str(), nullptr, &hints, &result) != 0 || result == nullptr) {
        return "";
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void* address = nullptr;
    if (result->ai_family == AF_INET) {
        address = &reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr;
    } else {
        address = &reinterpret_cast<sockaddr_in6*>(result->ai_addr)->sin6_addr;
    }
    std::string out;
    if (inet_ntop(result->ai_family, address, text, sizeof text) != nullptr) {
        out = text;
    }
    // address points into this list, so it is freed only after the text has been made.
    freeaddrinfo(result);
    return out;
}

std::string Utils::DataPath() {
    // Ends with a slash, so a file name can be appended directly.
    return engine::Settings::Global().GetString("prefs.path") + "/rollway/";
}

std::optional<std::vector<std::string>> Utils::GetFiles(const std::string& folder, const std::string& pattern,
                                                        SearchOption option) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder gives nullopt, while a folder without matches gives an empty list.
    if (!fs::is_directory(folder, ec)) {
        return std::nullopt;
    }
    std::vector<std::string> files;
    auto take = [&](const fs::directory_entry& entry) {
        // The pattern is a shell wildcard tested against the file name alone, not its path. With
        // no flags set, "*" also matches names that begin with a dot.
        if (entry.is_regular_file(ec) && fnmatch(pattern.c_str(), entry.path().filename().c_str(), 0) == 0) {
            files.push_back(entry.path().string());
        }
    };
    if (option == SearchOption::AllDirectories) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
            take(entry);
        }
    } else {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            take(entry);
        }
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool Utils::IsVectorEquals(const glm::vec3& a, const glm::vec3& b, float offset) {
    // Compares axis by axis, not by distance. The test is strict, so with an offset of 0 even
    // equal vectors do not match.
    return std::abs(a.x - b.x) < offset && std::abs(a.y - b.y) < offset && std::abs(a.z - b.z) < offset;
}

float Utils::GetMatchSceenAdjustor() {
    // -0.5 lies between the unset -1 and the results 0 and 1. The first result is kept, even if
    // the screen size changes later.
    if (adjustor < -0.5f) {
        const auto size = engine::Device::Global().ScreenSize();
        const float ratio = static_cast<float>(size.width) / static_cast<float>(size.height);
        // The limit lies just above 16:9: 1920 x 1080 is about 1.7778 and gives 0, while 2340 x
        // 1080 is about 2.167 and gives 1.
        adjustor = ratio >= 1.7786666f ? 1.0f : 0.0f;
    }
    return adjustor;
}

std::string Utils::ReadTxt(const std::string& txtPathAndName) {
    return engine::Resources::Global().LoadText(txtPathAndName).value_or("");
}

void Utils::SetIntList(const std::string& key, const std::vector<int>& list) {
    const std::string countKey = ListCountKey(key);
    for (size_t i = 0; i < list.size(); ++i) {
        engine::PlayerPrefs::SetInt(countKey + std::to_string(i), list[i]);
    }
    // A shorter list leaves the old list's further elements in the store; this count keeps
    // GetIntList from reading them.
    engine::PlayerPrefs::SetInt(countKey, static_cast<int>(list.size()));
}

std::optional<int> Utils::StoredIntListCount(const std::string& key) {
    const int count = engine::PlayerPrefs::GetInt(ListCountKey(key), 0);
    // GetIntList reserves and loops by this number, so a damaged count must not get through: a
    // negative one would turn into a huge size_t.
    if (count < 0 || count > kMaxIntListCount) {
        engine::Log::Error(fmt::format("the stored list \"{}\" says it holds {} elements, which cannot be "
                                       "right; it reads as its default",
                                       key, count));
        return std::nullopt;
    }
    return count;
}

std::vector<int> Utils::GetIntList(const std::string& key) {
    const std::string countKey = ListCountKey(key);
    const int count = StoredIntListCount(key).value_or(0);
    std::vector<int> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A missing element reads as 0, so the others keep their positions.
        list.push_back(engine::PlayerPrefs::GetInt(countKey + std::to_string(i), 0));
    }
    return list;
}

engine::Routine Utils::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
    co_await engine::Wait(delaySeconds);
    if (action) {
        action();
    }
}

bool Utils::ChangeObjImageSpr(engine::Node& obj, const std::string& sprite_path, bool isSetNativeSize) {
    auto* image = obj.GetComponent<engine::Image>();
    if (image == nullptr) {
        engine::Log::Error("ChangeObjImageSpr: " + obj.name() + " has no image for " + sprite_path);
        return false;
    }
    image->SetSprite(sprite_path);
    // False can also mean that the native size was not applied, although the sprite has been set
    // by then.
    return !isSetNativeSize || image->SetNativeSize();
}

void Utils::UpdatePosition(engine::Node& node, float x, float y, float z) {
    node.SetPosition({x, y, z});
}
void Utils::UpdateLocalPosition(engine::Node& node, float x, float y, float z) {
    node.SetLocalPosition({x, y, z});
}
void Utils::UpdateScale(engine::Node& node, float x, float y, float z) {
    node.SetLocalScale({x, y, z});
}

} // namespace FrameWork
