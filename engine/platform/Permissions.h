#pragma once
// Permissions: runtime permissions by name (e.g.
// "android.permission.POST_NOTIFICATIONS"). A desktop has no permission
// dialog, so the player's answer is simulated: Request asks, and one frame
// later the callback hears the configured answer (granted unless told
// otherwise); a granted permission stays granted for the process.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Permissions {
public:
    static bool Has(std::string_view name);
    // The callback runs on the main thread at the start of the next frame.
    static void Request(const std::string& name, std::function<void(bool granted)> callback = nullptr);
    // Times a dialog would have been shown for this permission.
    static int requestCount(std::string_view name);

    // Simulation controls.
    static void SetAnswer(bool grant);
    static bool answer();
    static void Grant(const std::string& name);
    static void Revoke(const std::string& name);
    static void Reset();
};

}  // namespace engine
