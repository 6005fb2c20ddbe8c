#pragma once
// A component that writes every hook it receives into a shared log ("name.Hook"), and can run a
// scripted action inside any hook.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace coretest {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Log& log, std::string name) : log_(log), name_(std::move(name)) {}

    // Runs inside the named hook ("Update", "OnDestroy", ...), after it is logged.
    std::map<std::string, std::function<void()>> on;

    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void Update() override { Hit("Update"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Hit(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Hit("Quit"); }

private:
    void Hit(const std::string& hook) {
        log_.push_back(name_ + "." + hook);
        if (auto it = on.find(hook); it != on.end() && it->second) {
            auto action = it->second; // the action may replace itself
            action();
        }
    }

    Log& log_;
    std::string name_;
};

// A component with no per-frame hooks.
class Idle : public engine::Component {};

// Keeps only the entries of the log that end with one of the given hooks.
inline Log Only(const Log& log, std::initializer_list<std::string> hooks) {
    Log out;
    for (const auto& line : log) {
        for (const auto& h : hooks) {
            if (line.size() > h.size() && line.compare(line.size() - h.size(), h.size(), h) == 0 &&
                line[line.size() - h.size() - 1] == '.') {
                out.push_back(line);
            }
        }
    }
    return out;
}

} // namespace coretest
