#pragma once
// Display: the game's window (or an off-screen surface) with its OpenGL
// renderer. While one is open, every frame of the runtime it is attached to
// is drawn: each enabled camera by depth (cameras with a targetTexture into
// it), waypoint markers, then the screen canvases. Without a Display
// nothing is drawn, which is how headless runs work.
//
// The app opens one, then each frame calls PumpEvents() (window events into
// Input; false once the window was closed) and Runtime::Step(dt), whose
// render phase draws and presents. F11 toggles full screen; F12 saves a
// screenshot into the data folder. The screen size (Screen) follows the
// drawable size. Opening never crashes for a missing display: it returns
// null with the reason.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Runtime;

struct DisplayOptions {
    bool offscreen = false;  // no window (also chosen when no DISPLAY/WAYLAND_DISPLAY is set)
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    // An OpenGL ES 3.0 context (what a phone offers) instead of desktop GL 3.3 core.
    bool gles = false;
    std::string title = "skymonkey";
};

class Display {
public:
    // Whether this SDL build has its off-screen video driver.
    static bool OffscreenAvailable();
    // Opens the window and attaches to the current runtime if there is one.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string* error = nullptr);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Draws this runtime's frames from now on (Open attaches to the current one).
    void Attach(Runtime& runtime);

    // Window and device events into Input; false once the window was closed.
    bool PumpEvents();
    // Sleeps until an event is waiting or the time-out passes (the idle of a
    // game in the background); true when an event is waiting.
    bool WaitForEvents(int timeoutMs);
    // Draws a frame now (outside the runtime's frame), e.g. before a screenshot.
    void RenderNow();
    // The last drawn frame as an RGB PNG (a frame is drawn first if none was).
    bool SaveScreenshot(const std::filesystem::path& path);

    // Size of the drawable area in pixels (also Screen::width/height).
    int width() const;
    int height() const;
    // Changes the window (or off-screen surface) size.
    void Resize(int width, int height);
    bool fullscreen() const;
    void SetFullscreen(bool on);
    bool offscreen() const;
    bool closed() const;
    int framesDrawn() const;
    // Draw calls of the last frame drawn.
    int drawCalls() const;
    // Mesh triangles submitted in the last frame drawn (after levels of detail).
    int meshTriangles() const;
    // Mesh draws of the last frame shaded with point lights.
    int pointLitDraws() const;
    // Whether presenting waits for the display's refresh (a window whose
    // driver honours the swap interval); off-screen surfaces never do.
    bool vsync() const;
    // The GL renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const;
    // The context's version text, e.g. "OpenGL ES 3.2 Mesa 22.3.6".
    const std::string& glVersion() const;
    bool gles() const;

    struct Impl;

private:
    explicit Display(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
