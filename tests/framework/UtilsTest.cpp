/*
 * Checks the helper functions of Utils and CommonFunc against fixed inputs, mostly as tables of
 * edge values. Some helpers read process-wide state, namely the wall clock, the screen size, a
 * cached screen factor and the installed preferences. Tests that replace such state put it back or
 * clear it, so that later tests do not inherit it.
 */
#include "framework/Utils.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/CommonFunc.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

using FrameWork::Utils;

namespace {

// Fixes the wall clock for the lifetime of the object. The destructor passes an empty function to
// lift the override, so each loop case below ends its own before the next begins.
struct WallClockAt {
    explicit WallClockAt(double seconds) {
        engine::WallClock::SetOverride([seconds] { return seconds; });
    }
    ~WallClockAt() { engine::WallClock::SetOverride({}); }
};

} // namespace

TEST(Utils, GetTimeRoundsHalvesToEven) {
    const struct {
        double now;
        int64_t expected;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {2.4999, 2}, {1766484000.7, 1766484001}};
    // Rounding halves up would fail on 0.5 and 2.5, and cutting off the fraction would fail on
    // 1.5.
    for (const auto& c : cases) {
        WallClockAt clock(c.now);
        EXPECT_EQ(Utils::GetTime(), c.expected) << "at " << c.now;
    }
}

TEST(Utils, Md5TextFormsMatchTheStandardVectors) {
    EXPECT_EQ(Utils::MD5Encrypt32Small(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Utils::MD5Encrypt32Small("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utils::MD5Encrypt32Big("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The 16-character form is the middle of the 32-character one, without its first and last
    // eight characters.
    EXPECT_EQ(Utils::MD5Encrypt16Small("abc"), "3cd24fb0d6963f7d");
    EXPECT_EQ(Utils::MD5Encrypt16Big("abc"), "3CD24FB0D6963F7D");
    // UTF-8 bytes of the text are hashed.
    EXPECT_EQ(Utils::MD5Encrypt32Small("金币"), Utils::MD5Encrypt32Small("\xe9\x87\x91\xe5\xb8\x81"));
}

TEST(Utils, Md5FileHashesBytesAndReportsFailure) {
    testsupport::TempDir dir;
    const auto path = dir.File("data.bin");
    // The temporary stream closes at the end of this statement, so the 14 bytes are in the file
    // before it is hashed.
    std::ofstream(path, std::ios::binary) << "message digest";
    int64_t size = 0;
    EXPECT_EQ(Utils::md5file(path, size), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(size, 14);
    try {
        Utils::md5file(dir.File("missing"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail, error:", 0), 0u);
    }
}

TEST(CommonFunc, GetNumShowStrTable) {
    const struct {
        int64_t num;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},         {1000, "1000"},       {1001, "1.0K"},
                 {1500, "1.5K"},    {999999, "1000.0K"},  {1000000, "1000.0K"}, {1000001, "1.0M"},
                 {2500000, "2.5M"}, {123456789, "123.5M"}};
    // A unit begins only above its threshold: 1000 stays plain and 1001 becomes 1.0K. Likewise
    // 999999 is 999.999 thousand, which rounds to 1000.0K rather than moving on to M.
    for (const auto& c : cases) {
        EXPECT_EQ(CommonFunc::GetNumShowStr(c.num), c.text) << c.num;
    }
}

TEST(CommonFunc, GetNearIntLooksAtTheFirstDecimal) {
    EXPECT_EQ(CommonFunc::GetNearInt(2.4f), 2);
    EXPECT_EQ(CommonFunc::GetNearInt(2.5f), 3);
    // Rounding to one decimal first would turn 2.49 into 2.5 and then 3; the first decimal is 4,
    // so the result is 2.
    EXPECT_EQ(CommonFunc::GetNearInt(2.49f), 2);
    EXPECT_EQ(CommonFunc::GetNearInt(7.0f), 7);
}

TEST(CommonFunc, DateConversionsRoundTrip) {
    const int64_t moment = 1766484000; // a December afternoon in 2025
    const auto date = CommonFunc::ConvertLongToDateTime(moment);
    // The moment is over a week from the year's end, so no time zone can change this field.
    EXPECT_EQ(date.year, 2025);
    EXPECT_EQ(CommonFunc::ConvertDateTimeToLong(date), moment);
}

TEST(Utils, NumberAndSizeTexts) {
    EXPECT_EQ(Utils::GetFileSize(2048), "2kB");
    EXPECT_EQ(Utils::GetFileSize(1536), "1.5kB");
    // Exactly 1048576 bytes is still shown in kB; the MB form appears for a larger size.
    EXPECT_EQ(Utils::GetFileSize(1048576), "1024kB");
    EXPECT_EQ(Utils::GetFileSize(3 * 1048576 / 2), "1.5MB");
    EXPECT_EQ(Utils::Get2DigitsNumberStr(7), "07");
    EXPECT_EQ(Utils::Get2DigitsNumberStr(12), "12");
    EXPECT_EQ(Utils::RoundToInt(2.5f), 3);
    // Halves go away from zero here, unlike GetTime, which rounds them to even.
    EXPECT_EQ(Utils::RoundToInt(-2.5f), -3);
    EXPECT_EQ(Utils::RoundToInt(2.4f), 2);
    // The two limits may come in either order: 5 between 3 and 1 is held at 3.
    EXPECT_FLOAT_EQ(Utils::SelectNumberBetween2Number(5, 3, 1), 3);
    EXPECT_FLOAT_EQ(Utils::SelectNumberBetween2Number(-1, 3, 1), 1);
    EXPECT_FLOAT_EQ(Utils::SelectNumberBetween2Number(2, 1, 3), 2);
}

TEST(Utils, HexHelpers) {
    EXPECT_EQ(Utils::ByteToHexStr({0x00, 0xab, 0x7f}), "00AB7F");
    EXPECT_EQ(Utils::HexStrToBytes("00 ab 7F"), (std::vector<uint8_t>{0x00, 0xab, 0x7f}));
    // With an odd number of digits the last one stands alone as a low half-byte, so c becomes
    // 0x0c.
    EXPECT_EQ(Utils::HexStrToBytes("abc"), (std::vector<uint8_t>{0xab, 0x0c}));
    EXPECT_EQ(Utils::HexStrToBytes("zz"), std::nullopt);
}

TEST(Utils, MidStrExFindsTheTextBetweenDelimiters) {
    const std::string s = "a[1]b[22]c";
    EXPECT_EQ(Utils::MidStrEx(s, "[", "]"), "1");
    // The fourth argument selects the last opening delimiter instead of the first; the fifth and
    // sixth below keep the delimiters in the result.
    EXPECT_EQ(Utils::MidStrEx(s, "[", "]", true), "22");
    EXPECT_EQ(Utils::MidStrEx(s, "[", "]", false, true, true), "[1]");
    EXPECT_EQ(Utils::MidStrEx(s, "<", "]"), "");
    // The opening text is the last character, so no closing delimiter can follow it.
    EXPECT_EQ(Utils::MidStrEx(s, "c", "]"), "");
}

TEST(Utils, ScreenMatchScalesWideScreensToTheirHeight) {
    const struct {
        int w, h;
        float expected;
    } cases[] = {{1080, 1920, 0}, {2340, 1080, 1}, {1334, 750, 1}, {1024, 768, 0}};
    const auto saved = engine::Device::Global().ScreenSize();
    for (const auto& c : cases) {
        // The factor is cached in this static, and -1 makes the next call work it out again.
        Utils::adjustor = -1;
        engine::Device::Global().SetScreenSize(c.w, c.h);
        EXPECT_FLOAT_EQ(Utils::GetMatchSceenAdjustor(), c.expected) << c.w << "x" << c.h;
        // This portrait size alone would give 0, so a wide case that still returns 1 shows the
        // cached value in use.
        engine::Device::Global().SetScreenSize(1080, 1920);
        EXPECT_FLOAT_EQ(Utils::GetMatchSceenAdjustor(), c.expected) << "kept for the run";
    }
    engine::Device::Global().SetScreenSize(saved.width, saved.height);
    Utils::adjustor = -1;
}

TEST(Utils, GetFilesMatchesPatternsAndMissingFolderGivesNothing) {
    testsupport::TempDir dir;
    // The subfolder must exist first, because opening an output stream does not create folders.
    std::filesystem::create_directories(dir.Path() / "sub");
    std::ofstream(dir.File("a.json")) << "[]";
    std::ofstream(dir.File("b.txt")) << "x";
    std::ofstream(dir.File("sub/c.json")) << "[]";
    EXPECT_EQ(Utils::GetFiles(dir.Path().string(), "*.json")->size(), 1u);
    EXPECT_EQ(Utils::GetFiles(dir.Path().string(), "*.json", FrameWork::SearchOption::AllDirectories)->size(),
              2u);
    // A missing folder gives no value at all, which a caller can tell from an empty list.
    EXPECT_EQ(Utils::GetFiles(dir.File("nope"), "*"), std::nullopt);
}

TEST(Utils, IntListAfterALongerListWasOverwrittenByAShorterOne) {
    testsupport::TempDir dir;
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.File("prefs.db")));
    engine::PlayerPrefs::Install(&prefs);
    Utils::SetIntList("haveMallItemIDList", {5, 6, 7});
    // Writes a count of 1 and entry 0 only, so entries 1 and 2 keep the 6 and 7 of the first list.
    Utils::SetIntList("haveMallItemIDList", {8});
    EXPECT_EQ(Utils::GetIntList("haveMallItemIDList"), std::vector<int>{8});
    // The older entries beyond the new count stay in the store, unread.
    EXPECT_EQ(prefs.GetInt("haveMallItemIDListIntList"), 1);
    EXPECT_EQ(prefs.GetInt("haveMallItemIDListIntList1"), 6);
    EXPECT_EQ(prefs.GetInt("haveMallItemIDListIntList2"), 7);
    EXPECT_TRUE(Utils::GetIntList("neverWritten").empty());
    // Withdraws the pointer before the local store it refers to is destroyed.
    engine::PlayerPrefs::Install(nullptr);
}
