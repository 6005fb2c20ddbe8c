/*
 * Checks calls to native classes by name against a fake host that stands in for the platform
 * layer. Building a NativeClass asks the installed host for the class; CallStatic then boxes its
 * arguments and passes them on. The fake stores what it receives, so the tests can compare names,
 * types and values. The other tests cover the ways a call can fail, each of which gives false and
 * not an exception.
 */
#include "engine/native/NativeClass.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"

using engine::NativeArgs;
using engine::NativeClass;
using engine::NativeHost;

namespace {

// Knows one class with any method; remembers every call.
struct FakeHost : NativeHost {
    std::vector<std::string> made;
    std::vector<std::pair<std::string, NativeArgs>> calls;
    bool NewObject(const std::string& className) override {
        if (className != "pkg.Known") {
            // False tells the caller that the class does not exist.
            return false;
        }
        made.push_back(className);
        return true;
    }
    bool CallStatic(const std::string& className, const std::string& method,
                    const NativeArgs& args) override {
        // The call is stored before the answer is chosen, so a refused call is remembered too.
        calls.emplace_back(className + "." + method, args);
        return method != "Refused";
    }
};

struct NativeClassTest : testing::Test {
    engine::LogCapture log;
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    void SetUp() override { NativeHost::Install(host); }
    // The installed host is static state, so it is removed here or the next test would inherit it.
    void TearDown() override { NativeHost::Install(nullptr); }
};

} // namespace

TEST_F(NativeClassTest, StaticCallsReachTheClassByNameWithBoxedArguments) {
    NativeClass known("pkg.Known");
    ASSERT_TRUE(known);
    EXPECT_EQ(host->made, std::vector<std::string>{"pkg.Known"});

    EXPECT_TRUE(known.CallStatic("ShowAD"));
    EXPECT_TRUE(known.CallStatic("DoVibrate", 100));
    // 5,000,000,000 is above the 32-bit limit of 2,147,483,647, so the argument has to travel as
    // 64 bits.
    EXPECT_TRUE(known.CallStatic("submitScore", static_cast<std::int64_t>(5'000'000'000LL)));
    // String literals and std::string have to arrive as the same boxed type.
    EXPECT_TRUE(known.CallStatic("SendEventWithParameter", "abc123", std::string("Level"), "7"));

    // The lines below index into calls, so a wrong count has to stop the test here.
    ASSERT_EQ(host->calls.size(), 4u);
    EXPECT_EQ(host->calls[0], (std::pair<std::string, NativeArgs>{"pkg.Known.ShowAD", {}}));
    EXPECT_EQ(host->calls[1].second, (NativeArgs{std::int32_t{100}}));
    EXPECT_EQ(host->calls[2].second, (NativeArgs{std::int64_t{5'000'000'000LL}}));
    EXPECT_EQ(host->calls[3].second,
              (NativeArgs{std::string("abc123"), std::string("Level"), std::string("7")}));
    EXPECT_EQ(engine::NativeValueText(host->calls[2].second[0]), "5000000000");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(NativeClassTest, AClassTheHostLacksGivesAnEmptyHandleWhoseCallsDoNothing) {
    NativeClass unknown("pkg.Missing");
    EXPECT_FALSE(unknown);
    EXPECT_FALSE(unknown.CallStatic("ShowAD"));
    // The empty handle stops the call itself, so the host never sees it.
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "NativeClass: the native layer has no class pkg.Missing"));

    // A default-built handle names no class and behaves like one whose class was not found.
    NativeClass never;
    EXPECT_FALSE(never.CallStatic("ShowAD"));
}

TEST_F(NativeClassTest, ARefusedCallIsReportedAndFalse) {
    NativeClass known("pkg.Known");
    // Here the handle is valid and the host is reached; the false comes from the host's answer and
    // is logged with class and method.
    EXPECT_FALSE(known.CallStatic("Refused"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "NativeClass: the native layer refused pkg.Known.Refused"));
}

TEST_F(NativeClassTest, HandlesOutliveNoHost) {
    NativeClass known("pkg.Known");
    std::weak_ptr<FakeHost> watch = host;
    // This drops the installed reference and the next line the fixture's own. The host then
    // expires, which shows that known does not keep it alive.
    NativeHost::Install(nullptr);
    host.reset();
    ASSERT_TRUE(watch.expired());
    // A handle that was valid turns false once its host is gone.
    EXPECT_FALSE(known);
    EXPECT_FALSE(known.CallStatic("ShowAD"));

    // A handle built without a host is empty as well, but logs a different error from a missing
    // class.
    NativeClass later("pkg.Known");
    EXPECT_FALSE(later);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NativeClass: no native host for pkg.Known"));
}
