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
// Main thread only.
namespace engine {

class AppLifecycle {
public:
    static void EnterBackground();
    static void EnterForeground();
    static bool inBackground();
    // Back to the foreground without raising anything (tests).
    static void ResetForTests();
};

}  // namespace engine
