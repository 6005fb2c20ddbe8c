// A picture's size by its path: from the PNG's header, or, for a picture still on its way, from the
// index the page's first package carries.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/LaterAssets.h"
#include "engine/Resources.h"
#include "engine/ui/PictureSize.h"
#include "support/TempDir.h"

namespace engine {
namespace {

bool coming = false;

TEST(PictureSizeTest, APictureOnItsWayHasItsSizeFromTheIndexUntilItIsThere) {
    testsupport::TempDir dir;
    Resources resources(dir.Path());
    std::ofstream(dir.File("PictureSizes.json")) << R"({"UI/Flag/12": [64, 32], "UI/Bad": [1]})";
    later::Install([] { return coming; }, [] { return 0u; });

    coming = true;
    EXPECT_EQ(PictureSize(resources, "UI/Flag/12"), glm::ivec2(64, 32));
    EXPECT_EQ(PictureSize(resources, "UI/Bad"), std::nullopt);
    EXPECT_EQ(PictureSize(resources, "UI/Unknown"), std::nullopt);
    // Once every package is in, a missing picture has no size.
    coming = false;
    EXPECT_EQ(PictureSize(resources, "UI/Flag/12"), std::nullopt);
    later::Install(nullptr, nullptr);
}

} // namespace
} // namespace engine
