#pragma once
// Screen: size of the drawable area in pixels and its safe area. Headless
// runs use a configured size (1920x1080 unless told); a window updates it.
namespace engine {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SafeArea&) const = default;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int w, int h);
    // Defaults to the whole screen.
    static SafeArea safeArea();
    static void SetSafeArea(const SafeArea& area);
    static float dpi();
    // -1 never sleeps; otherwise seconds of inactivity before the screen dims.
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace engine
