#pragma once
// The game: a display surface with the GL renderer and the platform's audio (or, headless, the
// null backends), the engine's frame loop and the first scene. The desktop runs it with RunGame;
// the browser builds the same GameSession on its canvas and steps it from the page's animation
// frames (app/WebMain.cpp).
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
//   --play-script FILE      plays the steps of FILE on the game (app/PlayScript.h); headless, on a
//                           game clock of 60 frames a second that runs as fast as the frames do
//   --fps-report            at the end, print frames per second and the CPU time per frame
//                           split into update and render, the frame times' percentiles and each
//                           pass's CPU and GPU time, as one JSON object on stdout
//   --overdraw-report       at the end, print the fragments shaded and the samples that passed
//                           the depth test per frame, per pass and per batch (one JSON object)

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DisplaySurface;
class Engine;
class Renderer;
} // namespace engine
class AppServices;
class ScriptPlayer;

struct GameAppOptions {
    bool headless = false;
    std::string scene = "Loading";
    std::string screenshotPath;
    std::optional<double> after;
    bool fpsReport = false;
    bool overdrawReport = false;
    std::optional<int> quality;
    bool autopilot = false;
    std::string galleryDir;
    std::string galleryOnly;
    std::string playScript;

    // Nothing, with the reason in *error, for an unknown or malformed option.
    static std::optional<GameAppOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};

// One run of the game, a frame at a time. The surface (null headless) and the audio are made and
// installed by the caller; the session owns the renderer.
class GameSession {
public:
    // launched: SteadySeconds() when the program started, for the first frame's log line.
    GameSession(const GameAppOptions& options, engine::Engine& engine, engine::DisplaySurface* surface,
                std::unique_ptr<engine::Renderer> renderer, double launched);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Registers the scenes and loads the first; the exit code when the game cannot start.
    std::optional<int> Start(double now);
    // One frame at the clock's time now: events, the engine's step, the draw and a due screenshot.
    // False once the game has quit.
    bool Frame(double now);
    // The wait before the next frame that keeps the target frame rate (or rests in the background).
    double RestAfter(double frameStart, double now) const;
    // Sends the quit notice and prints the frame report; the exit code.
    int Finish(double now);

    long frames() const { return frames_; }
    // Waits, at most this long, for a network reply while requests are out (a headless run on
    // its own game clock does not outrun the servers it talks to).
    void WaitForNetwork(int maxMilliseconds);

private:
    const GameAppOptions options_;
    engine::Engine& engine_;
    engine::DisplaySurface* surface_;
    std::unique_ptr<engine::Renderer> renderer_;
    // The engine's render stage: the renderer, timed for --fps-report.
    class TimedRender;
    std::unique_ptr<TimedRender> render_;
    std::unique_ptr<AppServices> services_;
    class ScriptHost;
    std::unique_ptr<ScriptHost> scriptHost_;
    std::unique_ptr<ScriptPlayer> script_;
    bool screenshotTaken_ = false;
    bool background_ = false;
    // The setting "window.unpaced": no rest between frames.
    bool unpaced_ = false;
    int code_ = 0;
    long frames_ = 0;
    double launched_ = 0;
    double start_ = 0;
    double last_ = 0;
    // Real time not yet stepped while a race runs in whole frames.
    double raceClock_ = 0;
    double updateSeconds_ = 0;
    double renderSeconds_ = 0;

    // What --fps-report tells about the frames after the first seconds (loading and the first
    // textures are left out): draws and fresh memory pages per frame.
    struct SteadyFrames {
        static constexpr double kWarmUpSeconds = 2.0;
        long frames = 0;
        long draws = 0;
        long uiDraws = 0;
        long triangles = 0;
        // The time from each steady frame's start to the next one's, and the frames drawn (not
        // rested) meanwhile.
        std::vector<float> frameMs;
        double lastNow = -1.0;
        long drawnAtStart = 0;
        long drawn = 0;
        // Page faults and CPU time of every thread (the GL driver's too: the cost where other
        // programs share the cores), read when the steady frames start and once at the end.
        struct Counters {
            long pageFaults = 0;
            double cpuSeconds = 0.0;
        };
        static Counters ReadCounters();
        bool started = false;
        Counters atStart;
        double startSeconds = 0.0;
        double seconds = 0.0;

        void Count(double sinceStart, engine::Renderer& renderer);
        // {"p50":..,"p95":..,"p99":..,"over16_7":share}
        std::string FrameTimesJson() const;
        double PerFrame(long total) const { return frames > 0 ? static_cast<double>(total) / frames : 0.0; }
    };
    SteadyFrames steady_;
};

// Seconds on a steady clock (for CPU times and the first frame's log line).
double SteadySeconds();

// Runs the game on the desktop until it quits; the process exit code.
int RunGame(const GameAppOptions& options);
