/*
 * Checks that engine::ParseJson keeps member order and reports bad text by an empty result.
 */
#include "platform/Json.h"

#include <gtest/gtest.h>

TEST(Json, ParseKeepsMemberOrderOfTheText) {
    const auto doc = engine::ParseJson(R"({"z":"1","a":"2","m":"3"})");
    ASSERT_TRUE(doc.has_value());
    std::string keys;
    for (const auto& [key, value] : doc->items()) {
        keys += key;
    }
    // A container that sorts its keys would give "amz" here.
    EXPECT_EQ(keys, "zam");
}

TEST(Json, BadTextGivesNothingAndTheParserMessageWithoutThrowing) {
    for (const char* text : {"", "[1, 2", "{\"a\": }", "[1] trailing", "\"\xff\""}) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // The error argument may be left out.
    EXPECT_FALSE(engine::ParseJson("{").has_value());
}
