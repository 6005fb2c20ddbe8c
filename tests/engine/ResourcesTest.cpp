/*
 * Looks up assets by paths without extensions in a temporary folder that serves as the root. Each
 * test writes the files it needs, then checks what is found, what is refused and how many error
 * lines are logged. The fixture is built anew for each test, so files and a changed root do not
 * carry over.
 */
#include "engine/Resources.h"
#include "engine/Log.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before a lookup. Binary mode keeps the bytes as given.
    void Write(const std::string& relative, const std::string& text) {
        const auto path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    testsupport::TempDir dir;
    // Must stay declared after dir: members are initialised in declaration order, and this one
    // reads the folder's path.
    Resources resources{dir.Path()};
};

} // namespace

TEST_F(ResourcesTest, TextAssetIsFoundWithoutItsExtensionJsonFirst) {
    Write("Cfg/关卡配置表.json", "[{\"id\":\"1\"}]");
    Write("Cfg/关卡配置表.txt", "not this one");
    Write("Cfg/Language/English/notes.txt", "hello");
    // The explicit length keeps the zero byte; without it the string would end after "a".
    Write("Cfg/blob.bytes", std::string("a\0b", 3));

    EXPECT_EQ(resources.LoadText("Cfg/关卡配置表"), "[{\"id\":\"1\"}]");
    EXPECT_EQ(resources.LoadText("Cfg/Language/English/notes"), "hello");
    EXPECT_EQ(resources.LoadText("Cfg/blob"), std::string("a\0b", 3));
    EXPECT_TRUE(resources.Exists("Cfg/blob"));
    EXPECT_FALSE(resources.Exists("Cfg/none"));
}

TEST_F(ResourcesTest, MissingAssetIsOneErrorLineNamingItsPath) {
    // A folder whose name matches the asset exists on disk but must still count as missing.
    std::filesystem::create_directories(dir.Path() / "Cfg/folder.json");
    for (const char* path : {"Cfg/路段物体配置表99", "Cfg/folder"}) {
        LogCapture capture;
        std::string error;
        EXPECT_FALSE(resources.LoadText(path, &error).has_value());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefusedNotRead) {
    // A file just outside the root that a climbing path would reach.
    testsupport::TempDir outside;
    std::ofstream(outside.File("secret.json")) << "outside";
    const std::string climb = "../" + outside.Path().filename().string() + "/secret";
    // Proves that the climbing path really reaches a file, so the refusal below cannot be mistaken
    // for a plain miss.
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / (climb + ".json")));

    for (const std::string& path : {climb, std::string("Cfg/../../x"), std::string("Cfg\\..\\..\\x"),
                                    (outside.Path() / "secret").string(), std::string("")}) {
        LogCapture capture;
        std::string error;
        EXPECT_FALSE(resources.LoadText(path, &error).has_value()) << path;
        EXPECT_FALSE(resources.ResolveFile(path, {".json"}).has_value()) << path;
        // Counted after both calls, so the two refusals together log one line.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << path;
    }
    // Dots inside names are ordinary.
    Write("UI/a..b.png", "png");
    EXPECT_TRUE(resources.ResolveFile("UI/a..b", {".png"}).has_value());
}

TEST_F(ResourcesTest, ResolveFileTriesExtensionsInOrderAndSetRootMovesTheLookup) {
    Write("UI/Flag/101.jpg", "jpg");
    Write("UI/Flag/101.png", "png");
    EXPECT_EQ(resources.ResolveFile("UI/Flag/101", {".png", ".jpg"}), dir.Path() / "UI/Flag/101.png");
    // No .bmp exists, so the second choice wins; the .png is ignored because it is not listed.
    EXPECT_EQ(resources.ResolveFile("UI/Flag/101", {".bmp", ".jpg"}), dir.Path() / "UI/Flag/101.jpg");
    EXPECT_FALSE(resources.ResolveFile("UI/Flag/102", {".png"}).has_value());

    testsupport::TempDir other;
    resources.SetRoot(other.Path());
    EXPECT_EQ(resources.Root(), other.Path());
    // The file still exists under the first root, so an empty result shows that the old root is no
    // longer searched.
    EXPECT_FALSE(resources.ResolveFile("UI/Flag/101", {".png"}).has_value());
}
