/*
 * Drives a RefusalLog on a hand-set millisecond clock and compares the whole captured log, so an
 * extra line fails as surely as a missing one.
 */
#include "server/Limits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

using rollway::server::RefusalLog;

TEST(RefusalLog, WritesOneLineASecondPerReasonWithTheCount) {
    engine::LogCapture log;
    int64_t now = 5000;
    RefusalLog refusals("game server", [&] { return now; });
    for (int i = 0; i < 500; ++i) {
        refusals.Refuse("bad field", "path=/putData", "status=400 result=3");
    }
    refusals.Refuse("rate limit", "path=/getData", "status=429 result=6");
    // At 5999 the second begun at 5000 is not over, so this flush writes nothing; at 6000 the held
    // 499 come out.
    now += 999;
    refusals.Flush();
    now += 1;
    refusals.Flush();
    refusals.Flush();
    EXPECT_EQ(
        log.Formatted(),
        (std::vector<std::string>{
            "[W] game server: refused path=/putData reason=\"bad field\" status=400 result=3 count=1",
            "[W] game server: refused path=/getData reason=\"rate limit\" status=429 result=6 count=1",
            "[W] game server: refused path=/putData reason=\"bad field\" status=400 result=3 count=499"}));
    EXPECT_EQ(refusals.Total(), 501);
}
