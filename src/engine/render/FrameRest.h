#pragma once
// Whether a window's frame needs drawing. A frame is drawn when the engine reports something
// moving (Engine::somethingMoves: a redraw asked for, a tween running) or particles live; else
// only when what it would draw — the scene's draw list through the camera, the light, the sky and
// the bend, and the UI's draw list — differs from the frame last drawn. So a screen that waits
// for a tap draws nothing new and its last picture stays on the window, while game code that
// moves a node or rewrites a text in its Update is drawn without having to tell anyone.

#include <cstdint>

#include "engine/render/DrawList.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Camera;
class Engine;

class FrameRest {
public:
    // True when this frame must be drawn (camera null: a screen of canvases alone).
    bool Due(const Engine& engine, const Camera* camera);
    // The next frame is drawn whatever it shows (a screenshot of a frame already swapped).
    void Forget() { known_ = false; }

    // A digest of everything the frame would draw.
    std::uint64_t Fingerprint(const Engine& engine, const Camera* camera);

private:
    DrawList list_;
    UiDrawList ui_;
    std::uint64_t last_ = 0;
    bool known_ = false;
};

} // namespace engine
