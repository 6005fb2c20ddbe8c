#pragma once
// FrameWork::MatchScreen — on a UI root: sets the root's scaler to match the screen's width or
// height by the game's screen-match value when it starts.

#include "engine/core/Component.h"

namespace FrameWork {

class MatchScreen : public engine::Component {
public:
    void Start() override;
};

} // namespace FrameWork
