#pragma once
// FrameWork::Utils — the game's shared helpers: Unix time, hash texts, number and size texts, small
// maths, file and text helpers, the screen-match value and the stored integer lists.
//
// Helpers that draw pictures, read the pointer or wait on a component live with the UI and the
// engine's routines; this file holds the ones that need neither.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class Node;
}

namespace FrameWork {

// How GetFiles walks a folder.
enum class SearchOption { TopDirectoryOnly, AllDirectories };

class Utils {
public:
    // The screen-match value: -1 until first computed, then 0 or 1 for the rest of the run.
    static float adjustor;

    // Current Unix time in whole seconds, rounded to the nearest second with halves to even.
    static int64_t GetTime();

    // MD5 of the text's UTF-8 bytes as hex: all 16 bytes (32 digits) or bytes 4 to 11 (16 digits).
    static std::string MD5Encrypt32Small(std::string_view text);
    static std::string MD5Encrypt32Big(std::string_view text);
    static std::string MD5Encrypt16Small(std::string_view text);
    static std::string MD5Encrypt16Big(std::string_view text);

    // Lower-case hex MD5 of a file's bytes. Throws std::runtime_error("md5file() fail, error:" + cause)
    // when the file cannot be read; nothing on the frame loop calls it.
    static std::string md5file(const std::string& file);
    static std::string md5file(const std::string& file, int64_t& size);

    // Hex text (spaces removed, an odd last digit read alone) to bytes; nothing for a non-hex digit.
    static std::optional<std::vector<uint8_t>> HexStrToBytes(std::string_view hex);
    // Bytes to upper-case hex text.
    static std::string ByteToHexStr(const std::vector<uint8_t>& bytes);

    // "1.5MB" above 1048576 bytes, else "2kB"; two decimals at most, halves to even.
    static std::string GetFileSize(int size);
    // The number's text with a leading "0" when it is below 10 ("7" -> "07").
    static std::string Get2DigitsNumberStr(float number);
    // Nearest integer, halves away from zero.
    static int RoundToInt(float value);
    // n clamped to the interval between a and b, in either order.
    static float SelectNumberBetween2Number(float n, float a, float b);
    // The text between the first (or last) start and the next end; "" when either is missing.
    static std::string MidStrEx(std::string_view source, std::string_view start, std::string_view end,
                                bool findLast = false, bool withStart = false, bool withEnd = false);
    // First address the name resolves to, as text; "" when it does not resolve.
    static std::string GetIp(const std::string& dnsName);
    // The app's persistent data folder + "/rollway/".
    static std::string DataPath();
    // Files of a folder whose names match a pattern with * and ?; nothing when the folder is missing.
    static std::optional<std::vector<std::string>>
    GetFiles(const std::string& folder, const std::string& pattern,
             SearchOption option = SearchOption::TopDirectoryOnly);
    // True when every coordinate of the two points differs by less than offset.
    static bool IsVectorEquals(const glm::vec3& a, const glm::vec3& b, float offset);
    // The UI scaler's width-or-height match: 1 on screens at least 1.7786666 : 1 wide, else 0.
    static float GetMatchSceenAdjustor();
    // Whole text of a text asset ("" with an error line when it is missing).
    static std::string ReadTxt(const std::string& txtPathAndName);

    // Integer lists in the key-value store: key + "IntList" holds the count, key + "IntList" + i the
    // elements. Writing a shorter list leaves the older entries beyond the new count in place.
    static void SetIntList(const std::string& key, const std::vector<int>& list);
    // A damaged count reads as the empty list (see StoredIntListCount).
    static std::vector<int> GetIntList(const std::string& key);
    // The stored count (0 when absent), or nothing, with one error line, when it cannot be right:
    // negative, or more than kMaxIntListCount. A damaged count never sizes an allocation.
    static constexpr int kMaxIntListCount = 100000;
    static std::optional<int> StoredIntListCount(const std::string& key);

    // A routine for the caller to start on one of its own components: waits delaySeconds of game
    // time, then calls action once; it ends without calling when that component goes first.
    static engine::Routine DelayToInvokeDo(std::function<void()> action, float delaySeconds);

    // True for a missing or already destroyed object.
    template <class T> static bool IsNull(const engine::Handle<T>& object) { return object.Get() == nullptr; }
    // Puts the picture at sprite_path on obj's image; with isSetNativeSize the image takes the
    // picture's pixel size, otherwise it keeps its size. False (with an error line) when obj has no
    // image or, for the native size, the picture cannot be read.
    static bool ChangeObjImageSpr(engine::Node& obj, const std::string& sprite_path, bool isSetNativeSize);
    static void UpdatePosition(engine::Node& node, float x, float y, float z);
    static void UpdateLocalPosition(engine::Node& node, float x, float y, float z);
    static void UpdateScale(engine::Node& node, float x, float y, float z);

    template <class Map, class K, class V>
    static void SetDicKeyValue(Map& dic, const K& key, const V& value) {
        dic[key] = value;
    }
};

} // namespace FrameWork
