/*
 * Feeds texts to ParseJson and checks the two ways it answers: a document, or an empty result with
 * the cause in an optional error string. The cases share no state and cover member order,
 * malformed text, the nesting limit and the length of the message.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

TEST(Json, ParseKeepsMemberOrderOfTheText) {
    const auto doc = engine::ParseJson(R"({"z":"1","a":"2","m":"3"})");
    ASSERT_TRUE(doc.has_value());
    std::string keys;
    for (const auto& [key, value] : doc->items()) {
        keys += key;
    }
    EXPECT_EQ(keys, "zam");
}

TEST(Json, BadTextGivesNothingAndTheParserMessageWithoutThrowing) {
    for (const char* text : {"", "[1, 2", "{\"a\": }", "[1] trailing", "\"\xff\""}) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_FALSE(engine::ParseJson("{").has_value());
}

// Nothing of ours nests deeper than a few levels; a hostile text nesting 100,000 levels must be
// refused before anything is built, without exhausting the stack.
TEST(Json, NestingDeeperThanTheLimitIsRefusedBeforeParsing) {
    // The outer object counts as a level too: with the limit at 64, 63 arrays inside it just fit
    // and 64 are one too many.
    auto nested = [](int levels) {
        return "{\"a\":" + std::string(levels, '[') + std::string(levels, ']') + ",\"result\":0}";
    };
    EXPECT_TRUE(engine::ParseJson(nested(engine::kMaxJsonDepth - 1)).has_value());
    for (const int levels : {engine::kMaxJsonDepth, 6000, 100000}) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(nested(levels), &error).has_value()) << levels;
        EXPECT_EQ(error, "the JSON nests deeper than 64 levels") << levels;
    }
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "{\"a\":\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"}";
    // The escaped quote between the two runs does not end the string, so the 200 braces after it
    // must not count either.
    EXPECT_TRUE(engine::ParseJson(quoted).has_value());
}

TEST(Json, TheParserMessageIsCutShort) {
    std::string error;
    const std::string text = "[\"" + std::string(100000, 'x') + "\" oops]";
    EXPECT_FALSE(engine::ParseJson(text, &error).has_value());
    EXPECT_LE(error.size(), 600u);
}
