/*
 * Checks how the shared options are separated from the arguments meant for the program itself.
 * Parse takes out the options it knows, as "--name value" or "--name=value", and leaves everything
 * else in rest, in order. Malformed input gives no result and an error text.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::CommandLine;
using Overrides = std::vector<std::pair<std::string, std::string>>;

TEST(CommandLine, SharedOptionsAreTakenAndTheRestIsLeftInOrder) {
    // "a.b=1=2" is split at its first equals sign, so the value is "1=2". After "--" nothing is
    // interpreted, so the second "--seed" stays in rest and the seed remains 42.
    const char* argv[] = {"rollway-sim",
                          "race",
                          "--level",
                          "3",
                          "--set",
                          "a.b=1=2",
                          "--data",
                          "/d",
                          "--seed=42",
                          "-v",
                          "--assets=/a",
                          "--set=bridge.userId=",
                          "--settings",
                          "s.json",
                          "--",
                          "--seed",
                          "x"};
    std::string error;
    const auto cl = CommandLine::Parse(static_cast<int>(std::size(argv)), argv, &error);
    ASSERT_TRUE(cl.has_value()) << error;
    EXPECT_EQ(cl->rest, (std::vector<std::string>{"race", "--level", "3", "-v", "--", "--seed", "x"}));
    // --data and --assets are shorthand for setting prefs.path and assets.path, and they join the
    // --set entries in command-line order. An empty value is accepted for --set.
    EXPECT_EQ(
        cl->overrides,
        (Overrides{{"a.b", "1=2"}, {"prefs.path", "/d"}, {"assets.path", "/a"}, {"bridge.userId", ""}}));
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->settingsFile, "s.json");
}

TEST(CommandLine, NothingGivenMeansNothingSet) {
    const char* argv[] = {"rollway"};
    const auto cl = CommandLine::Parse(1, argv);
    ASSERT_TRUE(cl.has_value());
    EXPECT_TRUE(cl->rest.empty());
    EXPECT_TRUE(cl->overrides.empty());
    EXPECT_FALSE(cl->seed.has_value());
    EXPECT_TRUE(cl->settingsFile.empty());
}

TEST(CommandLine, MalformedSharedOptionIsAClearError) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // 18446744073709551616 is 2 to the power 64, one more than a 64-bit seed can hold.
    const Case cases[] = {
        {{"--set"}, "--set"},
        {{"--set", "novalue"}, "novalue"},
        {{"--set", "=1"}, "--set"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "12x"}, "12x"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--data"}, "--data"},
        {{"--assets="}, "--assets"},
        {{"check", "--settings"}, "--settings"},
    };
    for (const auto& c : cases) {
        std::string error;
        // This overload takes the arguments without a program name in front.
        EXPECT_FALSE(CommandLine::Parse(c.args, &error).has_value()) << c.args.front();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
