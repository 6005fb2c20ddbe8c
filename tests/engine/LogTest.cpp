/*
 * Follows log lines to the two places they can go, a LogCapture in memory and a file opened with
 * OpenFile, and checks how Excerpt shortens long text. The log is reached through static calls, so
 * the file tests call CloseFile before they read the file back.
 */
#include "engine/Log.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using engine::LogCapture;
using engine::LogLevel;

TEST(Log, CaptureSeesEachLevelWithItsTag) {
    LogCapture capture;
    engine::Log::Info("loaded");
    engine::Log::Warning("slow frame");
    engine::Log::Error("配置表错误");
    EXPECT_EQ(capture.Formatted(),
              (std::vector<std::string>{"[I] loaded", "[W] slow frame", "[E] 配置表错误"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(Log, FileReceivesTheSameLines) {
    testsupport::TempDir dir;
    const auto path = dir.File("logs/rollway.log");
    LogCapture quiet;
    ASSERT_TRUE(engine::Log::OpenFile(path));
    engine::Log::Info("one");
    engine::Log::Error("two");
    engine::Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[I] one\n[E] two\n");
}

TEST(Log, ExcerptKeepsTheStartOfALongTextOnACharacterBoundary) {
    EXPECT_EQ(engine::Log::Excerpt("short"), "short");
    // Without a second argument the cut falls at 256 bytes, and the note gives the size of the
    // whole text, 300, not of the part dropped.
    EXPECT_EQ(engine::Log::Excerpt(std::string(300, 'a')), std::string(256, 'a') + "… (300 bytes)");
    // "国" is three bytes: a cut inside it backs off to its start.
    EXPECT_EQ(engine::Log::Excerpt("ab国国", 4), "ab… (8 bytes)");
}

TEST(Log, TheFileRotatesSoTheLogStaysBounded) {
    testsupport::TempDir dir;
    const auto path = dir.File("rollway.log");
    LogCapture quiet;
    ASSERT_TRUE(engine::Log::OpenFile(path, 4096));
    const std::string line(100, 'x');
    // With its tag and newline a line takes 105 bytes, so the loop writes 105,000 bytes and passes
    // the 4096 limit many times.
    for (int i = 0; i < 1000; ++i) {
        engine::Log::Info(line);
    }
    // One line far past the line cap.
    engine::Log::Info(std::string(1 << 20, 'y'));
    engine::Log::Info("last");
    engine::Log::CloseFile();
    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(path), 4096u + engine::Log::kMaxLineBytes + 64);
    EXPECT_LE(fs::file_size(path + ".1"), 4096u + engine::Log::kMaxLineBytes + 64);
    // One older file is kept, however often the log rotates.
    EXPECT_FALSE(fs::exists(path + ".2"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str().ends_with("[I] last\n"));
    EXPECT_EQ(quiet.Lines().back().text, "last");
    // The loop filled indexes 0 to 999, so 1000 is the long line.
    EXPECT_EQ(quiet.Lines()[1000].text.size(), 1u << 20) << "sinks still get the whole line";
}
