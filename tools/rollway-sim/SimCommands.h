#pragma once
// The commands of rollway-sim. Each takes the arguments after its name, writes its JSON to stdout
// (log lines go to stderr) and returns the process's exit code.

#include <string>
#include <vector>

int PlanCommand(const std::vector<std::string>& args);
int CheckCommand(const std::vector<std::string>& args);
int BootCommand(const std::vector<std::string>& args);
int RaceCommand(const std::vector<std::string>& args);
int ReplayCommand(const std::vector<std::string>& args);
