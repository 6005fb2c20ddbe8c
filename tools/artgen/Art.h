#pragma once
// Rasterising SVG text with librsvg onto cairo surfaces, and writing the results.

#include <array>
#include <filesystem>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace art {

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// A new ARGB32 surface of w × h with the SVG drawn to fill it (nullptr, with *error, on a bad
// document). w or h of 0 take the SVG's own size.
cairo_surface_t* RenderSvg(const std::string& svg, int w, int h, std::string* error);
// The SVG at its own size, written as a PNG (folders made as needed).
bool RenderSvgFile(const std::string& svg, const std::filesystem::path& png, std::string* error);
bool WritePng(cairo_surface_t* surface, const std::filesystem::path& png, std::string* error);

// data-slice="left bottom right top" on the root element, in picture pixels.
std::optional<std::array<int, 4>> SliceBorder(const std::string& svg);
bool WriteSliceFile(const std::filesystem::path& path, const std::array<int, 4>& border);

// Replaces every "{{key}}" in text.
std::string Fill(std::string text, const std::string& key, const std::string& value);

// The generated families; the number of pictures written, or -1 with *error.
int WriteFamilies(const std::filesystem::path& parts, const std::filesystem::path& out, std::string* error);

// Ball skins (Balls.cpp): skin `id`'s texture, w × h, in the ball mesh's mapping; and its icon,
// 160 × 160: that texture on a ball lit as the race lights it, over `under` (160 × 160).
inline constexpr int kSkinWidth = 512;
inline constexpr int kSkinHeight = 256;
cairo_surface_t* DrawSkin(int id, int w, int h);
cairo_surface_t* DrawBallIcon(cairo_surface_t* skin, cairo_surface_t* under);

// The race's procedural surfaces (roads, kerbs, grounds, scenery); the number written, or -1.
int WriteTextures(const std::filesystem::path& out, std::string* error);

// The shop's road pictures, UI/Mall/MallItem/{1..5}, from the textures WriteTextures wrote under
// out; the number written, or -1 with *error.
int WriteRoadPictures(const std::filesystem::path& out, std::string* error);

// Every country's flag and flag ball, and the neutral pair; the number written, or -1 with *error.
int WriteFlags(const std::filesystem::path& table, const std::filesystem::path& isoDir,
               const std::filesystem::path& ownDir, const std::filesystem::path& parts,
               const std::filesystem::path& out, std::string* error);

} // namespace art
