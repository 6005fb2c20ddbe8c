#pragma once
// Stands in for a template that could not be found, so the missing piece shows (and can be found
// by tools) instead of crashing the game.

#include <string>
#include <utility>

#include "engine/core/Component.h"

namespace engine {

class Placeholder final : public Component {
public:
    explicit Placeholder(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace engine
