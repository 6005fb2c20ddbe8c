// Reading a play script: each step's words, texts in quotes, waitfor's time, and the errors.

#include <gtest/gtest.h>

#include <string>

#include "app/PlayScript.h"

namespace {

using Kind = ScriptStep::Kind;

TEST(PlayScript, ReadsEveryStepWithItsTextTimeAndKey) {
    struct Case {
        const char* line;
        Kind kind;
        const char* text;
        double seconds;
    };
    // For an unquoted waitfor, a number at the end is the time only if text is left before it:
    // "Lucky wheel 5" waits 5 seconds for "Lucky wheel", while a lone "120" is the text itself and
    // gets the default time. Quotes settle such doubts: they keep the 2 of "Level 2" in the text,
    // stop @ from meaning a name and # from starting a comment, and allow escapes.
    const Case cases[] = {
        {"wait 1.5", Kind::Wait, "", 1.5},
        {"waitfor Start", Kind::WaitFor, "Start", ScriptStep::kDefaultWaitFor},
        {"waitfor Lucky wheel 5", Kind::WaitFor, "Lucky wheel", 5},
        {"waitfor \"120\" 10", Kind::WaitFor, "120", 10},
        {"waitfor 120", Kind::WaitFor, "120", ScriptStep::kDefaultWaitFor},
        {"waitfor \"Level 2\"", Kind::WaitFor, "Level 2", ScriptStep::kDefaultWaitFor},
        {"press  Country ranking  ", Kind::Press, "Country ranking", 0},
        {"press @BtnClose", Kind::PressNamed, "BtnClose", 0},
        {"press \"@BtnClose\"", Kind::Press, "@BtnClose", 0},
        {"press \"say \\\"hi\\\"\\nthere\"", Kind::Press, "say \"hi\"\nthere", 0},
        {"press \"#1\" # a comment", Kind::Press, "#1", 0},
        {"press 中文", Kind::Press, "中文", 0},
        {"expect Levels cleared：2", Kind::Expect, "Levels cleared：2", 0},
        {"expectnot 200", Kind::ExpectNot, "200", 0},
        {"screenshot out/main.png", Kind::Screenshot, "out/main.png", 0},
        {"quit", Kind::Quit, "", 0},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto steps = ParsePlayScript(c.line, &error);
        ASSERT_TRUE(steps) << c.line << ": " << error;
        EXPECT_FALSE(steps->front().quick) << c.line;
        ASSERT_EQ(steps->size(), 1u) << c.line;
        const ScriptStep& step = steps->front();
        EXPECT_EQ(step.kind, c.kind) << c.line;
        EXPECT_EQ(step.text, c.text) << c.line;
        EXPECT_DOUBLE_EQ(step.seconds, c.seconds) << c.line;
    }
    // A tap is a press let go in the same frame, by text or by name.
    const auto taps = ParsePlayScript("tap \"Try it\"\ntap @BtnRoad", nullptr);
    ASSERT_TRUE(taps);
    EXPECT_TRUE((*taps)[0].kind == Kind::Press && (*taps)[0].quick && (*taps)[0].text == "Try it");
    EXPECT_TRUE((*taps)[1].kind == Kind::PressNamed && (*taps)[1].quick && (*taps)[1].text == "BtnRoad");
    // The error pointer may be null when the caller does not want the message. The distance is
    // signed, so -300 must come through with its minus.
    const auto drag = ParsePlayScript("drag -300 0.5\nkey Escape", nullptr);
    ASSERT_TRUE(drag);
    EXPECT_FLOAT_EQ((*drag)[0].dx, -300.0f);
    EXPECT_DOUBLE_EQ((*drag)[0].seconds, 0.5);
    EXPECT_EQ((*drag)[1].key, engine::Key::Escape);
}

TEST(PlayScript, KeepsTheLineNumbersPastCommentsAndBlankLines) {
    const auto steps = ParsePlayScript("# a journey\n\n  wait 1  \r\n# done\nquit\n", nullptr);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 2u);
    // Lines count from 1 and skipped ones count too: the comment is 1, the blank 2, so wait is 3
    // and, after another comment, quit is 5.
    EXPECT_EQ((*steps)[0].line, 3);
    // The source keeps the step's words without the indent, the trailing blanks or the carriage
    // return of a CRLF line ending.
    EXPECT_EQ((*steps)[0].source, "wait 1");
    EXPECT_EQ((*steps)[1].line, 5);
}

TEST(PlayScript, ABadLineIsRefusedWithItsNumberAndWhatIsWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nclick Start", "script 2: unknown step 'click'"},
        {"wait soon", "script 1: wait needs a number of seconds, not 'soon'"},
        {"wait -1", "script 1: wait needs a number of seconds, not '-1'"},
        {"press", "script 1: press needs a text"},
        {"press \"Start", "script 1: a quoted text is not closed"},
        {"expect \"Start\" now", "script 1: unexpected 'now' after the quoted text"},
        {"waitfor \"Start\" soon", "script 1: waitfor's time must be a number of seconds, not 'soon'"},
        {"drag 100", "script 1: drag needs DX and SECONDS (more than 0), not '100'"},
        {"drag 100 0", "script 1: drag needs DX and SECONDS (more than 0), not '100 0'"},
        {"key Enter", "script 1: no key 'Enter' (Left, Right, Up, Down, Space, Escape, Tab, Return)"},
        {"quit now", "script 1: quit takes nothing after it"},
        {"screenshot", "script 1: screenshot needs a path"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A refused script gives a result that tests false, with the reason left in error, which
        // starts out empty for each case so no message carries over.
        EXPECT_FALSE(ParsePlayScript(c.script, &error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

} // namespace
