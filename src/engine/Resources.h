#pragma once
// Assets by the path the game names them with: no extension, '/' between folders, relative to the
// assets root ("Cfg/关卡配置表" is <root>/Cfg/关卡配置表.json). Text assets may be .json, .txt or
// .bytes files, tried in that order.
//
// A path that is empty, absolute or has a ".." segment is refused: paths are built from table data
// and must not reach files outside the assets.

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Rooted at the build's assets.
    Resources();
    explicit Resources(std::filesystem::path root);

    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& Root() const { return root_; }

    // Further folders ResolveFile looks in after the root, in the order added: the build's generated
    // assets (sounds, pictures made by tools/assetgen) are one, added by the default constructor.
    void AddSearchRoot(std::filesystem::path root);
    const std::vector<std::filesystem::path>& SearchRoots() const { return searchRoots_; }

    // The asset's whole text. Nothing when it is missing, refused or unreadable: one error line
    // naming the path, and the same message in *error.
    std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr) const;

    // Whether a text asset exists at path. Logs nothing.
    bool Exists(std::string_view path) const;

    // The first regular file <root>/<path><ext> for ext in order, in the root, then in each
    // search root (extensions with their dot,
    // "" for the path as it stands). Nothing for a missing file or a refused path; logs nothing.
    std::optional<std::filesystem::path> ResolveFile(std::string_view path,
                                                     std::span<const std::string_view> extensions) const;
    std::optional<std::filesystem::path>
    ResolveFile(std::string_view path, std::initializer_list<std::string_view> extensions) const {
        return ResolveFile(path, std::span(extensions.begin(), extensions.size()));
    }

    // Whether path stays inside the root.
    static bool IsSafePath(std::string_view path);

    static constexpr std::array<std::string_view, 3> kTextExtensions = {".json", ".txt", ".bytes"};

    // The game's assets, rooted at the assets.path setting by the binary at start.
    static Resources& Global();

private:
    std::filesystem::path root_;
    std::vector<std::filesystem::path> searchRoots_;
};

} // namespace engine
