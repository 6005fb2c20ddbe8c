// rollway-sim: the headless tool for designers and testers.
#include "platform/Log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "check") {
        engine::Log::Info("rollway-sim check: no tables to check yet");
        std::printf("{\"ok\":true,\"tables\":[]}\n");
        return 0;
    }
    std::fprintf(stderr, "usage: rollway-sim check\n");
    return 2;
}
