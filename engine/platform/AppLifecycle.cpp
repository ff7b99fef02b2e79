#include "engine/platform/AppLifecycle.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {
bool gBackground = false;
}

void AppLifecycle::EnterBackground() {
    if (gBackground) return;
    gBackground = true;
    // The game hears the pause first, so whatever it writes on pause is saved too.
    Application::SetPaused(true);
    if (Prefs::IsOpen() && Prefs::HasPendingChanges()) {
        if (Prefs::Save())
            Log::Info("Application: in the background; pending progress saved");
        else
            Log::Error("Application: in the background; saving progress failed");
    }
    if (Runtime::HasCurrent()) Runtime::Current().clock.suspended = true;
}

void AppLifecycle::EnterForeground() {
    if (!gBackground) return;
    gBackground = false;
    if (Runtime::HasCurrent()) Runtime::Current().clock.suspended = false;
    Application::SetPaused(false);
}

bool AppLifecycle::inBackground() {
    return gBackground;
}

void AppLifecycle::ResetForTests() {
    gBackground = false;
    if (Runtime::HasCurrent()) Runtime::Current().clock.suspended = false;
}

}  // namespace engine
