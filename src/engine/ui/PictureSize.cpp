/*
 * Finds a picture's pixel size from the first 24 bytes of its PNG, and its nine-slice borders from
 * a JSON text asset. When no PNG resolves and later::Coming() holds, the size is looked up in a
 * cached index instead. Malformed input yields no value; only the border reader can report a
 * reason.
 */
#include "engine/ui/PictureSize.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/Json.h"
#include "engine/LaterAssets.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// The sizes of the pictures still on their way, from the index; nothing without one.
std::optional<glm::ivec2> ComingSize(const Resources& resources, std::string_view path) {
    // Read once per set of asset folders (a test adds one).
    static std::optional<Json> index;
    static std::filesystem::path readFrom;
    static size_t roots = 0;
    if (!index || readFrom != resources.Root() || roots != resources.SearchRoots().size()) {
        readFrom = resources.Root();
        roots = resources.SearchRoots().size();
        // Starting from an empty object means a missing or malformed index is remembered as having
        // no entries, and is not read again until the root or the number of search roots changes.
        index = Json::object();
        if (resources.Exists("PictureSizes")) {
            if (auto text = resources.LoadText("PictureSizes")) {
                if (auto json = ParseJson(*text, nullptr); json && json->is_object()) {
                    index = std::move(*json);
                }
            }
        }
    }
    const auto it = index->find(std::string(path));
    if (it == index->end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number_integer() ||
        !(*it)[1].is_number_integer()) {
        return std::nullopt;
    }
    return glm::ivec2((*it)[0].get<int>(), (*it)[1].get<int>());
}

} // namespace

std::optional<glm::ivec2> PictureSize(const Resources& resources, std::string_view path) {
    const auto file = resources.ResolveFile(path, {".png"});
    if (!file) {
        return later::Coming() ? ComingSize(resources, path) : std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type,
    // so the width sits at offset 16 and the height at 20; a shorter file fails the read.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return std::nullopt;
    }
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) || head[12] != 'I' ||
        head[13] != 'H' || head[14] != 'D' || head[15] != 'R') {
        return std::nullopt;
    }
    auto be32 = [&](size_t at) {
        // PNG integers are big-endian: bytes 00 00 01 00 give 256. Widening to unsigned first
        // keeps a high top byte from being shifted into an int's sign bit.
        return static_cast<int>(
            (static_cast<unsigned>(head[at]) << 24) | (static_cast<unsigned>(head[at + 1]) << 16) |
            (static_cast<unsigned>(head[at + 2]) << 8) | static_cast<unsigned>(head[at + 3]));
    };
    return glm::ivec2(be32(16), be32(20));
}

std::optional<glm::vec4> PictureSliceBorder(const Resources& resources, std::string_view path,
                                            std::string* error) {
    const std::string file = std::string(path) + ".slice"; // + ".json", as text assets go
    // Checked before loading so that a picture with no slice file returns nothing and leaves
    // *error untouched; sliceBorder() then stays silent instead of warning.
    if (!resources.Exists(file)) {
        return std::nullopt;
    }
    const auto text = resources.LoadText(file, error);
    if (!text) {
        return std::nullopt;
    }
    const auto json = ParseJson(*text, error);
    if (!json) {
        return std::nullopt;
    }
    const auto it = json->find("border");
    if (it == json->end() || !it->is_array() || it->size() != 4) {
        if (error != nullptr) {
            *error = "\"border\" needs four numbers";
        }
        return std::nullopt;
    }
    glm::vec4 border;
    for (int i = 0; i < 4; ++i) {
        const Json& v = (*it)[static_cast<size_t>(i)];
        if (!v.is_number() || v.get<float>() < 0.0f) {
            if (error != nullptr) {
                *error = "\"border\" needs four numbers of zero or more";
            }
            return std::nullopt;
        }
        border[i] = v.get<float>();
    }
    return border;
}

} // namespace engine
