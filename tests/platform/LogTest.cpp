/*
 * Checks that log lines reach a LogCapture and an open file in the same tagged form.
 */
#include "platform/Log.h"
#include "support/TempDir.h"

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
    EXPECT_EQ(capture.Formatted(), (std::vector<std::string>{"[I] loaded", "[W] slow frame", "[E] 配置表错误"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(Log, FileReceivesTheSameLines) {
    testsupport::TempDir dir;
    const auto path = dir.File("logs/rollway.log");
    // A capture that is active must not keep lines from the file.
    LogCapture quiet;
    ASSERT_TRUE(engine::Log::OpenFile(path));
    engine::Log::Info("one");
    engine::Log::Error("two");
    // Closed before the read, so no line still sits in a write buffer.
    engine::Log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[I] one\n[E] two\n");
}
