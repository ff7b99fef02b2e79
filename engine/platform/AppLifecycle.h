#pragma once
// AppLifecycle: the game going to the background and coming back, as a
// phone imposes it. The window reports SDL's will-enter-background and
// did-enter-foreground (and, on desktop, minimise and restore); the
// scenario runner's app-pause and app-resume do the same.
//
// Going to the background raises the application's pause event, then saves
// every pending preference write (a phone may kill a background app without
// another word), and suspends the current runtime: game time and every
// sound stop, real time goes on. Coming back resumes the runtime and raises
// the resume event. Repeated calls in the same direction do nothing.
//
// A full-screen ad's own screen covering the game pauses it the same way
// (a phone pauses the app under the ad's screen), but the app stays in
// front: frames go on, so the ad is drawn and can be closed. Covers nest
// (a second ad may open as the first closes); the game hears one pause
// when the first cover or the background starts and one resume when the
// last of them ends.
// Main thread only.
namespace engine {

class AppLifecycle {
public:
    static void EnterBackground();
    static void EnterForeground();
    static bool inBackground();
    static void CoverWithFullScreenAd();
    static void UncoverFullScreenAd();
    static bool coveredByFullScreenAd();
    // Back to the foreground, uncovered, without raising anything (tests).
    static void ResetForTests();
};

}  // namespace engine
