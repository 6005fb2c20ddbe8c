// rollway-sim check on a copy of the shipped tables with one table damaged: whatever the bytes, the
// tool ends with exit 1 and a JSON report naming the table, never with an abort.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/Json.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShippedCfg = fs::path(ROLLWAY_DEFAULT_ASSETS_DIR) / "Cfg";
// Table names are paths from the assets folder without .json. The same text finds the file in
// FileOf and is compared with the "file" entry of a reported problem.
const std::string kLevels = "Cfg/关卡配置表";
const std::string kBends = "Cfg/路段弯曲配置表";
const std::string kSegment1 = "Cfg/CurveObjCfg/路段物体配置表1";

struct CheckRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool through the shell and collects its standard output alone; stderr is dropped so
// that it cannot mix with the JSON.
CheckRun RunCheck(const fs::path& assets) {
    const fs::path tool = fs::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-sim";
    const std::string cmd = tool.string() + " --assets '" + assets.string() + "' check 2>/dev/null";
    CheckRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n = 0;
    // Reads to the end before pclose, so a report longer than the 4096-byte buffer arrives whole.
    while (pipe != nullptr && (n = fread(buf, 1, sizeof buf, pipe)) > 0) {
        run.out.append(buf, n);
    }
    // A failed popen leaves -1, which WIFEXITED does not count as a normal exit, so exitCode is
    // -1. An abort passed on by the shell would typically be 134 (128 + 6), so it cannot pass for
    // the expected 1 either.
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// googletest builds a new fixture for each test, so each one damages its own copy of the tables
// and the shipped ones are only read.
class SimCheck : public ::testing::Test {
protected:
    SimCheck() { fs::copy(kShippedCfg, dir.Path() / "Cfg", fs::copy_options::recursive); }

    fs::path FileOf(const std::string& table) const { return dir.Path() / (table + ".json"); }
    void Write(const std::string& table, const std::string& bytes) const {
        std::ofstream(FileOf(table), std::ios::binary | std::ios::trunc) << bytes;
    }
    // Changes one value of one row of a table.
    void SetValue(const std::string& table, size_t row, const std::string& key,
                  const std::string& value) const {
        // The table must still parse and have this row, counted from 0; at() throws for a row that
        // is not there. The value is stored as a JSON string even when it looks like a number.
        auto rows = *engine::ParseJson(ReadFile(FileOf(table)));
        rows.at(row)[key] = value;
        Write(table, rows.dump());
    }
    // The report; fails the test unless it is JSON listing a problem of table that contains text.
    engine::Json ExpectProblem(const std::string& table, const std::string& text) const {
        const CheckRun run = RunCheck(dir.Path());
        EXPECT_EQ(run.exitCode, 1);
        const auto report = engine::ParseJson(run.out);
        if (!report || !report->is_object() || !report->contains("problems")) {
            ADD_FAILURE() << "not a report: " << run.out.substr(0, 2000);
            // An empty object lets the caller go on after the failure has been recorded.
            return engine::Json::object();
        }
        // The default is true, so a report without "ok" fails as well.
        EXPECT_EQ(report->value("ok", true), false);
        bool found = false;
        for (const auto& p : (*report)["problems"]) {
            // Name and text must match in the same entry; other problems in the report do no harm.
            found = found ||
                    (p.value("file", "") == table && p.value("problem", "").find(text) != std::string::npos);
        }
        EXPECT_TRUE(found) << table << " / " << text << "\n" << run.out.substr(0, 4000);
        return *report;
    }

    testsupport::TempDir dir;
};

// The undamaged copy must pass, or the failures expected below would prove nothing about the
// damage.
TEST_F(SimCheck, ShippedTablesPass) {
    const CheckRun run = RunCheck(dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST_F(SimCheck, ATableOfBytesThatAreNotUtf8IsReportedAsJson) {
    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    std::mt19937 random(19);
    std::string noise(4096, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() & 0xff);
    }
    // The byte order mark of little-endian UTF-16. Below, each byte is followed by a zero: "["
    // becomes 5B 00.
    std::string utf16 = "\xff\xfe";
    for (const char c : ReadFile(FileOf(kBends))) {
        utf16 += c; // the ASCII of the table; its other bytes are cut in halves anyway
        utf16 += '\0';
    }
    // std::string keeps the zero bytes inside the last two cases, where a C string would end at
    // the first.
    const std::string cases[] = {
        "[{\"ID\":\"1\",\"CurveRotates\":\"(0,0)\"}\xff\xfe\xc3]",
        "\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x28\x8c\xbc",
        noise,
        utf16,
    };
    for (const std::string& bytes : cases) {
        Write(kBends, bytes);
        const engine::Json report = ExpectProblem(kBends, "not JSON");
        // Every string in the report is UTF-8 again.
        EXPECT_NO_THROW((void)report.dump());
    }
}

TEST_F(SimCheck, ALevelOutsideItsLimitsStopsTheLevelTableAndIsReported) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"SmallRoadList", "(1,2000000000)"},
        {"SmallRoadList", "(1,150)%(2,51)"},
        {"SmallRoadList", "(1,2)%(2,-1)"},
        {"AiAmount", "100000"},
        {"AiAmount", "2000000000"},
        {"AiAmount", "-1"},
        {"GoldAssignList", "(2000000000,3,2.0)"},
        {"GoldAssignList", "(3,2000000000,2.0)"},
        {"GoldAssignList", "(3,600,2.0)%(3,401,2.0)"},
        {"GoldAssignList", "(3,3,1e9)"},
        {"InitSpeed", "0"},
        {"InitSpeed", "-12.0"},
        {"InitSpeed", "1e9"},
        {"EndPoint", "3e38"},
        {"DoorPos", "-1"},
    };
    for (const auto& c : cases) {
        // Row 2 is the third row of the table, not the level with ID 2.
        SetValue(kLevels, 2, c.key, c.value);
        ExpectProblem(kLevels, "is outside");
    }
}

TEST_F(SimCheck, ALaneAtTheEdgeOfThe32BitRangeIsReportedWithoutOverflow) {
    // At these two values even one step further, such as INT_MAX + 1, no longer fits an int, and
    // signed overflow is undefined in C++.
    for (const int lane : {INT_MIN, INT_MAX}) {
        for (const char* kind : {"Cube4_3Cell", "Man_Cell", "Cube1_Cell"}) {
            // Both keys are rewritten each time, so the six runs cover every pairing of the two
            // lanes with the three kinds.
            SetValue(kSegment1, 0, "ObjType", kind);
            SetValue(kSegment1, 0, "Y_Cell", std::to_string(lane));
            ExpectProblem(kSegment1, "Y_Cell");
        }
    }
}

} // namespace
