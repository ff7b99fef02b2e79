/*
 * Merges two reasons for being away, the background flag and the count of ad covers, into one
 * paused state. Entry calls update their reason and run Pause; exit calls run Resume only once
 * Away() finds neither reason left.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {
bool gBackground = false;
int gCovers = 0;

bool Away() {
    return gBackground || gCovers > 0;
}

void SetSuspended(bool suspended) {
    if (Runtime::HasCurrent()) Runtime::Current().clock.suspended = suspended;
}

// The game hears the pause first, so whatever it writes on pause is saved too.
void Pause(const char* why) {
    Application::SetPaused(true);
    if (Prefs::IsOpen() && Prefs::HasPendingChanges()) {
        if (Prefs::Save())
            Log::Info("Application: {}; pending progress saved", why);
        else
            Log::Error("Application: {}; saving progress failed", why);
    }
    SetSuspended(true);
}

void Resume() {
    // The clock runs again before listeners hear the resume, the reverse of the order in Pause.
    SetSuspended(false);
    Application::SetPaused(false);
}
}  // namespace

void AppLifecycle::EnterBackground() {
    if (gBackground) return;
    gBackground = true;
    // Under an ad this runs Pause again: SetPaused ignores the repeat, but preferences changed
    // since the cover are still saved.
    Pause("in the background");
}

void AppLifecycle::EnterForeground() {
    if (!gBackground) return;
    gBackground = false;
    if (!Away()) Resume();
}

bool AppLifecycle::inBackground() {
    return gBackground;
}

void AppLifecycle::CoverWithFullScreenAd() {
    // The cover is counted even in the background, so returning to the foreground with the ad
    // still open keeps the game paused.
    if (gCovers++ > 0 || gBackground) return;
    Pause("paused under a full-screen ad");
}

void AppLifecycle::UncoverFullScreenAd() {
    if (gCovers == 0) {
        Log::Warning("Application: a full-screen ad closed that never covered the game");
        return;
    }
    --gCovers;
    if (!Away()) Resume();
}

bool AppLifecycle::coveredByFullScreenAd() {
    return gCovers > 0;
}

void AppLifecycle::ResetForTests() {
    gBackground = false;
    gCovers = 0;
    SetSuspended(false);
}

}  // namespace engine
