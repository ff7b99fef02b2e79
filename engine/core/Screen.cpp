/*
 * Keeps the size, safe area and sleep setting in one static, created on first use, that the
 * setters write and the getters read.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
struct ScreenState {
    int w = 1920, h = 1080;
    bool customSafe = false;
    SafeArea safe;
    int sleep = -2;  // system setting
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return S().w; }
int Screen::height() { return S().h; }
void Screen::SetSize(int w, int h) {
    // Each side is at least 1: SetSize(0, 720) stores 1x720.
    S().w = w > 0 ? w : 1;
    S().h = h > 0 ? h : 1;
}
SafeArea Screen::safeArea() {
    // Until an area is set, this follows the current size.
    return S().customSafe ? S().safe : SafeArea{0, 0, float(S().w), float(S().h)};
}
void Screen::SetSafeArea(const SafeArea& area) {
    S().safe = area;
    S().customSafe = true;
}
float Screen::dpi() { return 96.f; }
int Screen::sleepTimeout() { return S().sleep; }
void Screen::SetSleepTimeout(int seconds) { S().sleep = seconds; }

}  // namespace engine
