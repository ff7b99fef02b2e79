#pragma once
// NativeAlert: the platform's modal message box with one button. Alerts
// queue up; the oldest open one is Pending(). The game's AlertView
// (scenes/common) shows it over everything and dismisses it when its
// button is pressed; the scenario runner or a test may dismiss it too (or
// auto-dismiss does, one frame after showing). Dismissing runs the alert's
// completion on the caller's (main) thread; a completion whose owner object
// is gone is skipped.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

struct AlertInfo {
    int id = 0;
    std::string title;
    std::string message;
    std::string button;
};

class NativeAlert {
public:
    // Returns the alert's id.
    static int Show(const std::string& title, const std::string& message, const std::string& button,
                    std::function<void()> onDone, std::optional<Ref<Object>> owner = std::nullopt);
    // The oldest open alert, or null.
    static const AlertInfo* Pending();
    static int pendingCount();
    // Closes the oldest open alert as if its button was pressed. False when none is open.
    static bool DismissPending();
    // Closes one alert by id (a window may show several). False when it is not open.
    static bool Dismiss(int id);
    // Forgets every open alert without running completions.
    static void Clear();
    static void SetAutoDismiss(bool on);
    static bool autoDismiss();
    // Alerts shown since start-up (or the last Clear).
    static int shownCount();
};

}  // namespace engine
