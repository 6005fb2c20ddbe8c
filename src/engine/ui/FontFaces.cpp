/*
 * Lists the faces with their candidate files and fallback chains, finds the file to open for a
 * face, and fits the chains to the faces that did open. The functions keep no state between calls;
 * what ties them together is a face's index in the list, which the chains store. A font backend
 * takes a list and its chains, asks FindFaceFile for each face's path, opens the files, and passes
 * the outcome to OpenedChains, whose result is indexed by opened face instead of by listed face.
 */
#include "engine/ui/FontFaces.h"

#include "engine/LaterAssets.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>

namespace engine {

FontFaceList DefaultFontFaces(const Resources& resources) {
    // Candidates in order of preference: the asset when it resolves, then the system paths. The
    // system paths go in without a check, since FindFaceFile tests for existence later; a face can
    // therefore have candidates and still no file.
    auto file = [&](const char* asset, std::initializer_list<const char*> system) {
        std::vector<std::string> out;
        if (const auto f = resources.ResolveFile(asset, {".ttf", ".otf", ".ttc"})) {
            out.push_back(f->string());
        }
        out.insert(out.end(), system.begin(), system.end());
        return out;
    };
    // A CJK face from a file of its own among the assets (the page's, one script each), else from
    // the collection.
    auto cjk = [&](const char* own, const char* collection, const char* system) {
        // The first call passes no system path, so the order is own file, collection, system
        // collection. The family name given with the face applies to whichever of these is found,
        // so it has to be right for all of them.
        auto out = file(own, {});
        const auto rest = file(collection, {system});
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    // These values are the indices stored in the chains, so they must keep the same order as the
    // entries of list.faces below. A face added or moved in one has to be added or moved in the
    // other, or chains would silently point at the wrong face.
    enum Face { Latin, LatinBold, Rounded, Sc, Jp, ScBold, JpBold, Fallback };
    FontFaceList list;
    list.faces = {
        {file("Fonts/NotoSans-Regular", {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}),
         ""},
        {file("Fonts/NotoSans-Bold", {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}),
         ""},
        {file("Fonts/Comfortaa-Bold", {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"}), ""},
        {cjk("Fonts/NotoSansCJKsc-Regular", "Fonts/NotoSansCJK-Regular", kCjkRegular), "Noto Sans CJK SC"},
        {cjk("Fonts/NotoSansCJKjp-Regular", "Fonts/NotoSansCJK-Regular", kCjkRegular), "Noto Sans CJK JP"},
        {cjk("Fonts/NotoSansCJKsc-Bold", "Fonts/NotoSansCJK-Bold", kCjkBold), "Noto Sans CJK SC"},
        {cjk("Fonts/NotoSansCJKjp-Bold", "Fonts/NotoSansCJK-Bold", kCjkBold), "Noto Sans CJK JP"},
        {file("Fonts/DroidSansFallbackFull", {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"}),
         ""},
    };
    // Chinese and Japanese texts take the script's own face first: its Latin letters, digits and
    // full-width punctuation are drawn to match. English takes the Latin faces and, for a CJK
    // name inside it, the Chinese forms.
    auto set = [&](TextLanguage l, FontRole r, std::vector<int> chain) {
        // The enum values serve directly as array indices, language first and then role. A pair
        // that is never set keeps an empty chain, so a new language or role needs its own call
        // below.
        list.chains[static_cast<size_t>(l)][static_cast<size_t>(r)] = std::move(chain);
    };
    set(TextLanguage::English, FontRole::Body, {Latin, Sc, Fallback});
    set(TextLanguage::English, FontRole::Display, {Rounded, LatinBold, ScBold, Fallback});
    set(TextLanguage::Chinese, FontRole::Body, {Sc, Latin, Fallback});
    set(TextLanguage::Chinese, FontRole::Display, {ScBold, LatinBold, Fallback});
    set(TextLanguage::Japanese, FontRole::Body, {Jp, Latin, Fallback});
    set(TextLanguage::Japanese, FontRole::Display, {JpBold, LatinBold, Fallback});
    return list;
}

// Fills every language and role with the same indices in ascending order: three faces give {0, 1,
// 2} everywhere. With zero faces all the chains are empty.
TtfChains OneChain(size_t faceCount) {
    std::vector<int> all(faceCount);
    for (size_t i = 0; i < faceCount; ++i) {
        all[i] = static_cast<int>(i);
    }
    TtfChains chains;
    for (auto& roles : chains) {
        roles.fill(all);
    }
    return chains;
}

// Takes the first candidate that is a regular file, so the order of the list is the order of
// preference. Both ways of failing return nothing and differ only in the log: an info line while
// later assets are still coming, an error line otherwise. An empty candidate list counts as not
// found and is logged as "(none)".
std::optional<std::string> FindFaceFile(const TtfFace& face) {
    const auto& candidates = face.candidates;
    const auto found = std::find_if(candidates.begin(), candidates.end(), [](const std::string& p) {
        // With an error code the check doesn't throw on a path that can't be examined; it yields
        // false and the search moves on to the next candidate.
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    });
    if (found == candidates.end() && later::Coming()) {
        // In a package still on its way (the page's other languages' faces): the chains go without
        // it for this visit, as the next one starts with it.
        const std::string name = !face.family.empty() ? face.family
                                 : candidates.empty() ? std::string("(none)")
                                                      : candidates.front();
        Log::Info("Font " + name + " is still on its way; its chains go without it for now");
        return std::nullopt;
    }
    // Has to come before the dereference below, as the end iterator points at no path.
    if (found == candidates.end()) {
        Log::Error("Font not found: " + (candidates.empty() ? std::string("(none)") : candidates.front()));
        return std::nullopt;
    }
    return *found;
}

// A face without a family name is reported by its path alone.
void LogMissingFamily(const TtfFace& face, const std::string& path) {
    Log::Error("Font not found: " + (face.family.empty() ? path : face.family + " in " + path));
}

// Replaces each listed index by its place among the opened faces and drops those that did not
// open, keeping the fallback order. With opened = {0, -1, 1}, the chain {2, 1, 0} becomes {1, 0}.
// A chain whose faces all failed ends up empty.
TtfChains OpenedChains(const TtfChains& chains, const std::vector<int>& opened) {
    TtfChains out;
    for (size_t l = 0; l < chains.size(); ++l) {
        for (size_t r = 0; r < chains[l].size(); ++r) {
            for (int given : chains[l][r]) {
                // The sign is tested before the cast to size_t, which would turn a negative index
                // into a huge one. Indices beyond the end of opened are dropped like faces that
                // failed.
                if (given >= 0 && static_cast<size_t>(given) < opened.size() && opened[given] >= 0) {
                    out[l][r].push_back(opened[given]);
                }
            }
        }
    }
    return out;
}

} // namespace engine
