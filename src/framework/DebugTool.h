#pragma once
// The game's own trace helper. It takes messages and shows none of them: lines a player or tester
// must see go to the platform log directly.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

class DebugTool {
public:
    template <class T> static void Log(const T&) {}
    template <class T> static void LogError(const T&) {}
    template <class T> static void PrintValue(std::string_view, const T&) {}
    template <class T> static void PrintGoPath(const T&) {}

    // Appends the names of node and its ancestors, from the node upward.
    static void GetParentName(std::vector<std::string>& names, const engine::Node* node);
    // The names joined with "/".
    static std::string GetParentNamesStr(const std::vector<std::string>& names);
};
