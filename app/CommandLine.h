#pragma once
// Command-line options of the skymonkey executable.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Bounds of --frame-dt. Below the minimum, game time would crawl (or, for a
// small enough step, not advance at all) and a --seconds run would not end.
inline constexpr float kMinFrameDt = 1e-4f;
inline constexpr float kMaxFrameDt = 1.f;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool offscreen = false;
    bool fullscreen = false;
    bool autoplay = false;
    bool gles = false;  // an OpenGL ES 3.0 context, as on a phone
    bool touch = false;  // the on-screen touch controls, the mouse as one finger
    // --safe-area L,T,R,B: pixels cut off each edge (a notch, rounded corners).
    std::optional<std::array<int, 4>> safeArea;
    int windowWidth = 1280;
    int windowHeight = 720;
    float frameDt = 1.f / 60.f;
    std::optional<std::string> dataDir;
    std::optional<std::string> settingsFile;
    std::optional<float> seconds;
    std::optional<int> frames;
    std::optional<unsigned> seed;
    std::optional<std::string> scenario;
    std::vector<std::pair<std::string, std::string>> sdk;  // --sdk KEY=VALUE, applied at start
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
