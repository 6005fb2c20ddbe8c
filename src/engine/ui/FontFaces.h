#pragma once
// The game's type faces and, per language and font role, the chain a glyph is looked up in: the
// same list for every font backend (SDL2_ttf on the desktop, stb_truetype in the browser).
//
// The default chains: Noto Sans for Latin text, Noto Sans CJK with its SC face for Chinese and its
// JP face for Japanese (the same code points take each script's own forms), Comfortaa Bold and
// Noto Sans CJK Bold for the display role, and Droid Sans Fallback last. Each face is looked for
// under the assets' Fonts/ folder first, then where Debian's fonts-noto-core, fonts-noto-cjk,
// fonts-comfortaa, fonts-dejavu-core and fonts-droid-fallback put them. A face inside a collection
// (.ttc) is found by its family name, never by a fixed index.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/FontSource.h"

namespace engine {

class Resources;

struct TtfFace {
    std::vector<std::string> candidates; // the first file of these that exists
    std::string family;                  // in a collection, the face of this family name (empty: the first)
};

// Per language and role, the faces (indices into the face list) in fallback order.
using TtfChains = std::array<std::array<std::vector<int>, kFontRoleCount>, kTextLanguageCount>;

struct FontFaceList {
    std::vector<TtfFace> faces;
    TtfChains chains;
};

FontFaceList DefaultFontFaces(const Resources& resources);

// One chain of every face, in the given order, for every language and role.
TtfChains OneChain(size_t faceCount);

// For font backends opening the faces. The first candidate file that exists; nothing, with the
// error line "Font not found: <first candidate>", when none does.
std::optional<std::string> FindFaceFile(const TtfFace& face);
// The error line for a face whose family is not in its file: "Font not found: <family> in <path>".
void LogMissingFamily(const TtfFace& face, const std::string& path);
// The chains over the faces that opened: opened[i] is face i's place among them, -1 if it did not.
TtfChains OpenedChains(const TtfChains& chains, const std::vector<int>& opened);

// The platform's font source over DefaultFontFaces; the GL renderer installs it when the game has
// installed none.
std::unique_ptr<FontSource> CreateDefaultFontSource(const Resources& resources);

} // namespace engine
