/*
 * Writes a tiny PNG into a temporary folder, makes that folder the resource root, and swaps an
 * Image's sprite by path on a node under a canvas. The calls share that node, so the second starts
 * from what the first left: first the sprite alone changes, then the rect takes the picture's size
 * as well. The last call goes to a node without an Image.
 */
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Utils.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(Utils, ChangeObjImageSprSwapsThePictureAndTakesItsSizeOnlyWhenAsked) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "UI/Flag");
    {
        // Only the header is read: the signature and the header chunk of a 37 x 12 picture.
        std::ofstream png(dir.File("UI/Flag/312.png"), std::ios::binary);
        // 8 signature bytes, a chunk length of 13, the tag IHDR, then width 37 and height 12 as
        // big-endian 32-bit numbers: 29 bytes.
        const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,
                                      0,    13,  'I', 'H', 'D',  'R',  0,    0,    0, 37,
                                      0,    0,   0,   12,  8,    6,    0,    0,    0};
        png.write(reinterpret_cast<const char*>(head), sizeof head);
    }
    engine::Resources& resources = engine::Resources::Global();
    // The resource root is shared by the whole process, so it is kept here and put back at the
    // end.
    const auto oldRoot = resources.Root();
    resources.SetRoot(dir.Path());

    engine::Engine engine;
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* flag = engine::Node::Create("Flag", canvas);
    auto* rect = flag->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({5, 5});
    auto* image = flag->AddComponent<engine::Image>();

    EXPECT_TRUE(FrameWork::Utils::ChangeObjImageSpr(*flag, "UI/Flag/312", false));
    EXPECT_EQ(image->sprite(), "UI/Flag/312");
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(5, 5)) << "the size stays without the native-size flag";
    EXPECT_TRUE(FrameWork::Utils::ChangeObjImageSpr(*flag, "UI/Flag/312", true));
    EXPECT_EQ(rect->size(), glm::vec2(37, 12));

    engine::LogCapture log;
    // The canvas node has no Image: the call returns false and logs one error.
    EXPECT_FALSE(FrameWork::Utils::ChangeObjImageSpr(*canvas, "UI/Flag/312", false));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    resources.SetRoot(oldRoot);
}
