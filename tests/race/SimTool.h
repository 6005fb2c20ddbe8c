#pragma once
// rollway-sim of the build tree run with these arguments, for the tests of its commands: its stdout
// (stderr too when the arguments redirect it), and its exit status in *exitCode (without one, a
// status other than 0 fails the test).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace racetest {

inline std::string RunSim(const std::string& args, int* exitCode = nullptr) {
    // The build tree holds the generated assets and the tools.
    const std::string tool =
        (std::filesystem::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-sim")
            .string();
    const bool quiet = args.find("2>") == std::string::npos;
    const std::string cmd = tool + " " + args + (quiet ? " 2>/dev/null" : "");
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[512];
    while (pipe != nullptr && fgets(buf, sizeof buf, pipe) != nullptr) {
        out += buf;
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    if (exitCode != nullptr) {
        *exitCode = status;
    } else {
        EXPECT_EQ(status, 0) << cmd;
    }
    return out;
}

} // namespace racetest
