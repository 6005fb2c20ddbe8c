#pragma once
// The desktop game: a window with the OpenGL renderer and SDL audio (or, headless, the null
// backends), the engine's frame loop on the system clock, and the first scene.
//
// Options of its own (after the shared ones):
//   --headless              no window; the null renderer and audio
//   --scene NAME            the scene to start in (default "Loading")
//   --screenshot PATH       write a PNG of the frame drawn at --after seconds, then quit
//   --after SECONDS         when to take the screenshot, or (headless) when to quit
//   --autopilot             the race steers itself (for demos, screenshots and frame-rate reports)
//   --quality N             force graphics quality level N (0-6) for this run, not stored
//   --gallery DIR           write the gallery's pictures into DIR and quit (see GalleryRun.h)
//   --gallery-only WORD     only the gallery's screens of that group ("screens", "race") or
//                           whose names start with it
//   --fps-report            at the end, print frames per second and the CPU time per frame
//                           split into update and render, as one JSON object on stdout

#include <optional>
#include <string>
#include <vector>

struct GameAppOptions {
    bool headless = false;
    std::string scene = "Loading";
    std::string screenshotPath;
    std::optional<double> after;
    bool fpsReport = false;
    std::optional<int> quality;
    bool autopilot = false;
    std::string galleryDir;
    std::string galleryOnly;

    // Nothing, with the reason in *error, for an unknown or malformed option.
    static std::optional<GameAppOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};

// Runs the game until it quits; the process exit code.
int RunGame(const GameAppOptions& options);
