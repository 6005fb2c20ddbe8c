/*
 * Finds asset files by extensionless path and loads their text. A path is first checked by
 * IsSafePath, then tried with each extension in the root and after that in each search root.
 * LoadText and Exists both go through ResolveFile, so they agree on which file a path means.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <fstream>
#include <iterator>

namespace engine {

#ifndef ROLLWAY_DEFAULT_ASSETS_DIR
// Used when the build names no folder; being relative, it depends on the working directory.
#define ROLLWAY_DEFAULT_ASSETS_DIR "assets"
#endif

Resources::Resources() : root_(ROLLWAY_DEFAULT_ASSETS_DIR) {
#ifdef ROLLWAY_GENERATED_ASSETS_DIR
    searchRoots_.emplace_back(ROLLWAY_GENERATED_ASSETS_DIR);
#endif
}

void Resources::AddSearchRoot(std::filesystem::path root) {
    searchRoots_.push_back(std::move(root));
}

// Starts with no search roots, even when the build defines a generated assets folder.
Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources& Resources::Global() {
    static Resources global;
    return global;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    // Backslashes count as separators too, so a path written for another system cannot climb.
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused while "a..b" passes. The <= lets start equal
    // the size after a trailing separator; substr then yields an empty segment and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path>
Resources::ResolveFile(std::string_view path, std::span<const std::string_view> extensions) const {
    if (!IsSafePath(path)) {
        return std::nullopt;
    }
    // Tries all extensions in one folder before moving on, so a .bytes file in the root wins over
    // a .json file in a search root.
    auto lookIn = [&](const std::filesystem::path& folder) -> std::optional<std::filesystem::path> {
        for (std::string_view ext : extensions) {
            std::string name(path);
            // The extension is appended, not swapped in, so a dot in the name survives: "a.b"
            // becomes "a.b.json".
            name += ext;
            auto file = folder / name;
            std::error_code ec;
            // The error_code overload reports an unreadable or missing entry as false instead of
            // throwing, so the search goes on.
            if (std::filesystem::is_regular_file(file, ec)) {
                return file;
            }
        }
        return std::nullopt;
    };
    if (auto file = lookIn(root_)) {
        return file;
    }
    for (const auto& folder : searchRoots_) {
        if (auto file = lookIn(folder)) {
            return file;
        }
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    return ResolveFile(path, kTextExtensions).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string* error) const {
    auto fail = [&](const std::string& message) -> std::optional<std::string> {
        Log::Error(message);
        if (error != nullptr) {
            *error = message;
        }
        return std::nullopt;
    };
    // ResolveFile checks this too, but returns the same nothing for a refused path as for a
    // missing file; checking here gives each its own message.
    if (!IsSafePath(path)) {
        return fail("resource path refused: " + std::string(path));
    }
    const auto file = ResolveFile(path, kTextExtensions);
    if (!file) {
        return fail("missing resource: " + std::string(path));
    }
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(*file, std::ios::binary);
    if (!in.is_open()) {
        return fail("cannot read resource: " + std::string(path));
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return fail("cannot read resource: " + std::string(path));
    }
    return text;
}

} // namespace engine
