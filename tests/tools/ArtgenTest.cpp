// rollway-artgen on a small source folder: an SVG becomes a PNG of its own size at the same path,
// a nine-slice SVG gets its borders beside it, parts stay parts, the families and the race's
// surfaces are made, and a broken source fails the run naming the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/ui/PictureSize.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The tool's exit code and what it wrote on stderr.
int RunArtgen(const fs::path& src, const fs::path& out, std::string* errors,
              const std::string& flagsOf = "") {
    // The build tree holds the generated assets and the tools.
    const fs::path tool = fs::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-artgen";
    // The log lies beside the output folder, so that folder's parent must exist before the run. A
    // later run with the same parent overwrites it.
    const std::string log = (out.parent_path() / "artgen.err").string();
    // The option takes two values, the country table and the folder of flag drawings; an empty
    // flagsOf leaves out all three words.
    const std::string flags =
        flagsOf.empty() ? "" : " --flags '" + flagsOf + "' /usr/share/iso-flags-svg/country-4x3";
    const std::string cmd =
        tool.string() + flags + " '" + src.string() + "' '" + out.string() + "' >/dev/null 2>'" + log + "'";
    // std::system returns a wait status, not the exit code: exit 1 arrives as 256, and WEXITSTATUS
    // turns it back into 1. A command that did not exit normally gives -1, which no test here
    // takes for success.
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    // assign replaces the old text, so a second run's errors never include those of the first.
    errors->assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the missing folders first, as UI/Plate.svg needs. The temporary stream closes at the end
// of its statement, so the text has been handed over before the tool starts.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A good run comes first and its pictures are read back; then a broken SVG joins the same sources
// for a second run.
TEST(Artgen, DrawsSourcesAtTheirSizeWithSliceBordersAndTheFamilies) {
    testsupport::TempDir dir;
    const fs::path src = dir.Path() / "Art";
    const fs::path out = dir.Path() / "out";
    fs::create_directories(src);
    // Without options, fs::copy takes the files directly inside _parts and leaves its subfolders
    // out.
    fs::copy(fs::path(ROLLWAY_DEFAULT_ASSETS_DIR) / "Art" / "_parts", src / "_parts");
    // Width and height differ, and so do the four slice numbers, so a swapped pair would show in
    // the checks below.
    Write(src / "UI/Plate.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" data-slice="4 5 6 7">
  <rect width="20" height="10" rx="4" fill="#3a86ff"/></svg>)");
    Write(
        src / "Icon.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="33" height="17"><circle cx="8" cy="8" r="8"/></svg>)");

    std::string errors;
    ASSERT_EQ(RunArtgen(src, out, &errors), 0) << errors;
    const engine::Resources built(out);
    struct Case {
        const char* path;
        int w, h;
    };
    // Only the first two have an SVG written above. The other seven are pictures the tool has to
    // make without a source at that path.
    for (const Case& c :
         {Case{"UI/Plate", 20, 10}, Case{"Icon", 33, 17}, Case{"Game/MotorSkin/motor_101", 512, 256},
          Case{"Game/MotorSkin/motor_122", 512, 256}, Case{"UI/Ball/ball_110", 160, 160},
          Case{"UI/SortNum/0", 48, 64}, Case{"UI/SortNum/9", 48, 64}, Case{"UI/Common/Digits/5", 64, 84},
          Case{"UI/Common/badge_rank_1", 112, 112}}) {
        SCOPED_TRACE(c.path);
        const auto size = engine::PictureSize(built, c.path);
        // Stops the test here when the picture is missing, since the next line dereferences the
        // optional.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, glm::ivec2(c.w, c.h));
    }
    // The race's surfaces for every theme and the scenery's shared textures.
    for (int theme = 1; theme <= 5; ++theme) {
        // Inside this loop dir is a string that hides the TempDir of the same name.
        const std::string dir = "Game/RoadSkin/" + std::to_string(theme) + "/";
        // An optional compared with a plain value is unequal when empty, so a missing picture
        // fails the check without being dereferenced.
        EXPECT_EQ(engine::PictureSize(built, dir + "road"), glm::ivec2(512, 512)) << theme;
        EXPECT_EQ(engine::PictureSize(built, dir + "kerb"), glm::ivec2(64, 256)) << theme;
        EXPECT_EQ(engine::PictureSize(built, dir + "ground_left"), glm::ivec2(512, 128)) << theme;
        EXPECT_EQ(engine::PictureSize(built, dir + "ground_right"), glm::ivec2(512, 128)) << theme;
        const std::string obstacle = "Game/Obstacle/" + std::to_string(theme) + "/";
        EXPECT_EQ(engine::PictureSize(built, obstacle + "block"), glm::ivec2(128, 128)) << theme;
        EXPECT_EQ(engine::PictureSize(built, obstacle + "prop"), glm::ivec2(128, 128)) << theme;
    }
    EXPECT_EQ(engine::PictureSize(built, "Game/Obstacle/rail"), glm::ivec2(64, 64));
    EXPECT_EQ(engine::PictureSize(built, "Game/Obstacle/stripes"), glm::ivec2(64, 64));
    EXPECT_EQ(engine::PictureSize(built, "Game/Obstacle/pad"), glm::ivec2(64, 128));
    // These need only exist with a readable size; which size is left open.
    for (const char* name : {"crowd", "windows", "tyres", "banner", "tower", "trunk"}) {
        EXPECT_TRUE(engine::PictureSize(built, std::string("Game/Scenery/") + name).has_value()) << name;
    }
    const auto border = engine::PictureSliceBorder(built, "UI/Plate");
    ASSERT_TRUE(border.has_value());
    EXPECT_EQ(*border, glm::vec4(4, 5, 6, 7));
    // Icon.svg has no data-slice, so it must get no border at all, not one of zeros.
    EXPECT_FALSE(engine::PictureSliceBorder(built, "Icon").has_value());
    EXPECT_FALSE(fs::exists(out / "_parts")) << "parts are not pictures";

    // The text ends inside the opening tag. Plate and Icon are still the sources that passed
    // above, so this file is what makes the second run fail, and a new output folder keeps the
    // first run's pictures out of it.
    Write(src / "UI/Broken.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10'");
    EXPECT_NE(RunArtgen(src, dir.Path() / "out2", &errors), 0);
    EXPECT_NE(errors.find("Broken.svg"), std::string::npos) << errors;
}

// The flags: the ISO folder's for a code it has, ours for Kosovo, the neutral pair, and a code
// nobody has failing the run with the country's id.
TEST(Artgen, DrawsEveryCountrysFlagAndFlagBall) {
    testsupport::TempDir dir;
    const fs::path src = dir.Path() / "Art";
    const fs::path out = dir.Path() / "out";
    fs::create_directories(src);
    fs::copy(fs::path(ROLLWAY_DEFAULT_ASSETS_DIR) / "Art" / "_parts", src / "_parts",
             fs::copy_options::recursive);
    const fs::path table = dir.Path() / "countries.json";
    // The ID names the output and Explain holds the country code: the second row must give
    // UI/Flag/435 and UI/FlagBall/flagball-435.
    Write(table, R"([{"ID": "101", "Name": "China", "Explain": "CN"},
 {"ID": "435", "Name": "Kosovo", "Explain": "XK"}])");

    std::string errors;
    ASSERT_EQ(RunArtgen(src, out, &errors, table.string()), 0) << errors;
    const engine::Resources built(out);
    // The neutral pair has no row in the table, so it must be made regardless of the countries
    // listed.
    for (const std::string id : {"101", "435", "neutral"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(engine::PictureSize(built, "UI/Flag/" + id), glm::ivec2(160, 120));
        EXPECT_EQ(engine::PictureSize(built, "UI/FlagBall/flagball-" + id), glm::ivec2(160, 160));
    }

    // Replaces the whole table. China stays as a row known to work, which leaves QQ as the only
    // new code.
    Write(
        table,
        R"([{"ID": "101", "Name": "China", "Explain": "CN"}, {"ID": "999", "Name": "Nowhere", "Explain": "QQ"}])");
    EXPECT_NE(RunArtgen(src, dir.Path() / "out2", &errors, table.string()), 0);
    // The message has to carry the row's ID, 999; the code QQ alone would not pass.
    EXPECT_NE(errors.find("999"), std::string::npos) << errors;
}

} // namespace
