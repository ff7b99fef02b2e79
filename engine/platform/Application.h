#pragma once
// Application: facts about and services of the running game process: quit,
// opening an address in the browser, version and identity, the device's
// stable unique id, network reachability, focus and pause notifications.
// Main thread only. Values that the machine decides (device id,
// reachability, platform) can be overridden for tests and the scenario
// runner; see PlatformControls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* NetworkReachabilityName(NetworkReachability r);

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
const char* RuntimePlatformName(RuntimePlatform p);

// How OpenURL reaches the outside world.
enum class UrlOpenMode {
    Record,  // only remembered (headless runs and tests; the default)
    System,  // handed to the desktop's opener (xdg-open), without a shell
};

class Application {
public:
    // Asks the current runtime to stop after this frame.
    static void Quit();

    // Opens http, https and mailto addresses; anything else is refused with a
    // warning. Returns whether the address was accepted. Every accepted address
    // is remembered in openedUrls(), whatever the mode.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpenMode(UrlOpenMode mode);
    static UrlOpenMode urlOpenMode();
    static const std::vector<std::string>& openedUrls();
    // The command System mode runs for an address (what would reach execvp).
    static std::vector<std::string> OpenCommand(const std::string& url);
    // Replaces the process starter System mode uses (tests); empty restores it.
    static void SetProcessSpawner(std::function<bool(const std::vector<std::string>&)> spawner);

    static std::string version();     // the build's version text
    static std::string identifier();  // the application id
    static RuntimePlatform platform();
    static std::string platformName();
    static void OverridePlatform(std::optional<RuntimePlatform> platform);

    // Stable across runs on this machine: derived from the machine id, or a
    // generated id kept in the data folder when the machine has none.
    static std::string deviceUniqueIdentifier();
    static void OverrideDeviceUniqueIdentifier(std::optional<std::string> id);

    static NetworkReachability internetReachability();
    static void OverrideReachability(std::optional<NetworkReachability> reachability);
    // From the machine's interfaces: any non-loopback interface that is up and
    // has an address means a network (mobile-data interfaces mean carrier).
    static NetworkReachability DetectReachability();

    // The window (or the scenario runner) reports focus and pause; listeners
    // hear changes only.
    static bool isFocused();
    static void SetFocused(bool focused);
    static bool isPaused();
    static void SetPaused(bool paused);
    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();

    // -1: as fast as the display allows. Read by the main loop.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Back to the defaults: overrides cleared, recorded addresses forgotten,
    // focus on, not paused (tests).
    static void ResetForTests();
};

}  // namespace engine
