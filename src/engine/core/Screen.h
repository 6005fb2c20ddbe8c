#pragma once
// The size of the game's screen in pixels (the window, or the phone's display). The window sets it;
// tests set it with Screen::SetSize. Origin of pixel coordinates: bottom-left.

namespace engine {

class Screen {
public:
    int width = 540;
    int height = 960;
    float dpi = 160.0f;

    // The current engine's screen (the defaults when no engine runs).
    static int Width();
    static int Height();
    static float Dpi();
    static void SetSize(int width, int height);
};

} // namespace engine
