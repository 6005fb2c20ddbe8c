#include "app/GameApp.h"

#include <gtest/gtest.h>

TEST(GameAppOptions, ReadsTheGamesOwnOptions) {
    std::string error;
    const auto options = GameAppOptions::Parse({"--screenshot", "/tmp/shot.png", "--after", "2.5", "--scene",
                                                "MainScene", "--fps-report", "--quality", "2"},
                                               &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->screenshotPath, "/tmp/shot.png");
    EXPECT_DOUBLE_EQ(*options->after, 2.5);
    EXPECT_EQ(options->scene, "MainScene");
    EXPECT_TRUE(options->fpsReport);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->quality, 2);
}

TEST(GameAppOptions, RefusesWhatItCannotDo) {
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--after"}, "--after needs a value"},
        {{"--after", "soon"}, "--after needs a number of seconds, not 'soon'"},
        {{"--after", "-1"}, "--after needs a number of seconds, not '-1'"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--quality", "7"}, "--quality needs a level from 0 to 6"},
        {{"--quality"}, "--quality needs a level from 0 to 6"},
        {{"--headless", "--screenshot", "x.png"},
         "--screenshot needs a window; it cannot be used with --headless"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(GameAppOptions::Parse(c.args, &error));
        EXPECT_EQ(error, c.why);
    }
}
