#pragma once
// The game's own trace helper. It takes messages and shows none of them: lines a player or tester
// must see go to the platform log directly.

#include <string_view>

class DebugTool {
public:
    template <class T>
    static void Log(const T&) {}
    template <class T>
    static void LogError(const T&) {}
    template <class T>
    static void PrintValue(std::string_view, const T&) {}
};
