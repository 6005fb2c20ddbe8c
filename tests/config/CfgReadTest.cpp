/*
 * Pins down how table text becomes numbers, lists and groups, and that text of the wrong form
 * throws CfgError instead of giving a default. The tests climb from bare numbers, to values looked
 * up by key in a parsed JSON row, to lists split at percent signs, to parenthesised groups whose
 * pieces stay strings.
 */
#include "config/CfgRead.h"
#include "engine/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(CfgRead, NumbersParseFromTheirTextOnly) {
    EXPECT_EQ(CfgRead::ParseInt("3"), 3);
    EXPECT_EQ(CfgRead::ParseInt("-12"), -12);
    EXPECT_EQ(CfgRead::ParseInt("+7"), 7);
    EXPECT_EQ(CfgRead::ParseInt(" 5 "), 5);
    EXPECT_EQ(CfgRead::ParseInt("2147483647"), 2147483647);
    // 2147483648 is one past the largest 32-bit int, so overflow has to throw, not wrap or clamp.
    // "3x" shows that the whole text must be used up.
    for (const char* bad : {"", " ", "1.5", "abc", "3x", "+-3", "--3", "2147483648", "0x10"}) {
        EXPECT_THROW(CfgRead::ParseInt(bad), CfgError) << bad;
    }

    EXPECT_FLOAT_EQ(CfgRead::ParseFloat("12.5"), 12.5f);
    EXPECT_FLOAT_EQ(CfgRead::ParseFloat("-3"), -3.0f);
    EXPECT_FLOAT_EQ(CfgRead::ParseFloat(".5"), 0.5f);
    EXPECT_FLOAT_EQ(CfgRead::ParseFloat("2."), 2.0f);
    EXPECT_FLOAT_EQ(CfgRead::ParseFloat("1e2"), 100.0f);
    for (const char* bad : {"", ".", "1,5", "inf", "nan", "0x1p3", "1e", "1e999", "12.5m"}) {
        EXPECT_THROW(CfgRead::ParseFloat(bad), CfgError) << bad;
    }
}

TEST(CfgRead, ValuesMustBePresentJsonStrings) {
    const auto row = engine::ParseJson(R"~({"ID":"3","Speed":"12.5","Raw":3,"Flag":true,"Nothing":null})~");
    ASSERT_TRUE(row);
    EXPECT_EQ(CfgRead::Int(*row, "ID"), 3);
    EXPECT_FLOAT_EQ(CfgRead::Float(*row, "Speed"), 12.5f);
    for (const char* key : {"Raw", "Flag", "Nothing", "Missing"}) {
        EXPECT_THROW(CfgRead::String(*row, key), CfgError) << key;
    }
    // "12.5" is present and is a string, so the failure comes from the number parsing, and the
    // message must still carry the key.
    try {
        CfgRead::Int(*row, "Speed");
        FAIL();
    } catch (const CfgError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("\"Speed\""));
    }
}

TEST(CfgRead, PercentListsKeepTheirOrderAndRejectEmptyPieces) {
    EXPECT_THAT(CfgRead::IntList("30%40%30"), ElementsAre(30, 40, 30));
    EXPECT_THAT(CfgRead::IntList("100"), ElementsAre(100));
    for (const char* bad : {"", "30%%40", "30%40%", "a%b"}) {
        EXPECT_THROW(CfgRead::IntList(bad), CfgError) << bad;
    }
}

TEST(CfgRead, GroupsDropEveryParenthesisAndNeedTheirPieces) {
    const auto groups = CfgRead::GroupList("(5,2,3.5)%(3,4,2)", 3);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_THAT(groups[0], ElementsAre("5", "2", "3.5"));
    EXPECT_THAT(groups[1], ElementsAre("3", "4", "2"));
    // Parentheses anywhere, or none at all; extra pieces are the caller's to ignore.
    EXPECT_THAT(CfgRead::Group("-2,1", 2), ElementsAre("-2", "1"));
    EXPECT_THAT(CfgRead::Group("((1),3)", 2), ElementsAre("1", "3"));
    EXPECT_THAT(CfgRead::Group("(1,3,9)", 2), ElementsAre("1", "3", "9"));

    // The minimum holds for each group: in "(1,3)%(2)" the second group has one piece, and that
    // fails the whole list.
    EXPECT_THROW(CfgRead::GroupList("", 2), CfgError);
    EXPECT_THROW(CfgRead::GroupList("(1,3)%(2)", 2), CfgError);
    EXPECT_THROW(CfgRead::GroupList("(5,2)", 3), CfgError);
}
