/*
 * Checks that a road bend is read as a pair of floats, with or without parentheses around it.
 */
#include "config/CurveRotateCfg.h"
#include "engine/Json.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

TEST(CurveRotateCfg, BendsReadWithOrWithoutParentheses) {
    struct Case {
        const char* text;
        CurveRotateInfo expected;
    };
    const Case cases[] = {
        {"(0,0)", {0.0f, 0.0f}},
        {"(-3.5,1.2)", {-3.5f, 1.2f}},
        {"-2,1", {-2.0f, 1.0f}},
        {"(-2,1)", {-2.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        CurveRotateCfg cfg;
        // The doubled braces are fmt escapes for the literal braces of the JSON object.
        cfg.Parse("Cfg/路段弯曲配置表",
                  *engine::ParseJson(fmt::format(R"~({{"ID":"5","CurveRotates":"{}"}})~", c.text)));
        EXPECT_EQ(cfg.id, 5);
        EXPECT_EQ(cfg.rotateInfo, c.expected) << c.text;
    }
    CurveRotateCfg cfg;
    // One number cannot fill the pair, and the error leaves Parse as an exception.
    EXPECT_THROW(cfg.Parse("t", *engine::ParseJson(R"~({"ID":"5","CurveRotates":"(1.5)"})~")), CfgError);
}
