// rollway-artgen SRC_DIR OUT_DIR: the game's pictures from their vector sources.
//
// Every SVG file under SRC_DIR (but not under its "_parts" folder) becomes a PNG at the same
// relative path under OUT_DIR, at the SVG's own width and height in pixels (one picture pixel
// per canvas unit of the 1080 × 1920 reference screen). An SVG whose root element carries
// data-slice="left bottom right top" is a nine-slice picture: its borders, in picture pixels, go
// beside the PNG as <name>.slice.json ({"border": [left, bottom, right, top]}).
//
// Pictures that come in families are made by the generators in Families.cpp from the parts in
// SRC_DIR/_parts, composed with cairo: the ball skins, the ball icons, the rank digits and the
// rank badges. The race's surfaces are drawn from procedural patterns by Textures.cpp, and the
// shop's road pictures from those surfaces by Thumbnails.cpp.
//
// rollway-artgen --flags COUNTRY_TABLE ISO_DIR SRC_DIR OUT_DIR: every country's flag and flag ball
// (Flags.cpp), from the ISO flag SVGs in ISO_DIR or our own in SRC_DIR/_parts/flags. A step of
// its own, so that the 400 flags are drawn again only when the table or a flag source changes.
//
// Exits non-zero, naming the file, when a source cannot be read or a picture
// cannot be written.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Art.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--flags") {
        const fs::path src = argv[4];
        std::string error;
        const int n =
            art::WriteFlags(argv[2], argv[3], src / "_parts/flags", src / "_parts", argv[5], &error);
        if (n < 0) {
            std::fprintf(stderr, "rollway-artgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("rollway-artgen: %d flag pictures\n", n);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: rollway-artgen SRC_DIR OUT_DIR | --flags COUNTRY_TABLE ISO_DIR SRC_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path src = argv[1];
    const fs::path out = argv[2];
    std::vector<fs::path> sources;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path rel = fs::relative(entry.path(), src);
        if (entry.is_regular_file() && entry.path().extension() == ".svg" && *rel.begin() != "_parts") {
            sources.push_back(rel);
        }
    }
    int written = 0;
    for (const fs::path& rel : sources) {
        std::string error;
        const auto svg = art::ReadFile(src / rel);
        if (!svg) {
            std::fprintf(stderr, "rollway-artgen: cannot read %s\n", (src / rel).c_str());
            return 1;
        }
        fs::path target = out / rel;
        target.replace_extension(".png");
        if (!art::RenderSvgFile(*svg, target, &error)) {
            std::fprintf(stderr, "rollway-artgen: %s: %s\n", rel.c_str(), error.c_str());
            return 1;
        }
        if (const auto border = art::SliceBorder(*svg)) {
            fs::path slice = out / rel;
            slice.replace_extension(".slice.json");
            if (!art::WriteSliceFile(slice, *border)) {
                std::fprintf(stderr, "rollway-artgen: cannot write %s\n", slice.c_str());
                return 1;
            }
        }
        ++written;
    }
    std::string error;
    const int families = art::WriteFamilies(src / "_parts", out, &error);
    if (families < 0) {
        std::fprintf(stderr, "rollway-artgen: %s\n", error.c_str());
        return 1;
    }
    const int textures = art::WriteTextures(out, &error);
    if (textures < 0) {
        std::fprintf(stderr, "rollway-artgen: %s\n", error.c_str());
        return 1;
    }
    const int roads = art::WriteRoadPictures(out, &error);
    if (roads < 0) {
        std::fprintf(stderr, "rollway-artgen: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "rollway-artgen: %d pictures from SVG sources, %d from families, %d textures, %d road pictures\n",
        written, families, textures, roads);
    return 0;
}
