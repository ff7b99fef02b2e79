/*
 * Holds process-wide application state and answers questions about the device and platform. One
 * lazily built AppState backs the static methods; its optional fields override detected or default
 * answers, and clearing an override brings those back. OpenURL checks an address, records it and,
 * outside Record mode, launches the command from OpenCommand. Focus and pause setters store the
 * new value and then raise their event.
 */
#include "engine/platform/Application.h"

#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Process.h"
#include "engine/prefs/DataDir.h"

#ifndef SKYMONKEY_VERSION
#define SKYMONKEY_VERSION "0.0.0"
#endif

namespace engine {

namespace {

// An empty optional means no override. cachedDeviceId is different: it keeps the computed id apart
// from deviceId, so an override never replaces it.
struct AppState {
    UrlOpenMode urlMode = UrlOpenMode::Record;
    std::vector<std::string> opened;
    std::function<bool(const std::vector<std::string>&)> spawner;
    std::optional<RuntimePlatform> platform;
    std::optional<std::string> deviceId;
    std::optional<std::string> cachedDeviceId;
    std::optional<NetworkReachability> reachability;
    bool focused = true;
    bool paused = false;
    int targetFrameRate = -1;
};

AppState& S() {
    // Built on first use, so calls made during static initialisation elsewhere find it ready.
    static AppState s;
    return s;
}

uint64_t Fnv1a(std::string_view text) {
    // Both constants feed the device id, so changing either gives a machine identified by its
    // machine id a new one. Overflow in the multiplication wraps modulo 2^64, which is well
    // defined for unsigned values.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // After the trailing pass, a string of only whitespace is already empty and substr(0) returns
    // an empty string.
    return s.substr(i);
}

bool IsHexId(const std::string& s) {
    // An empty file, a short value or other text fails here, which sends ComputeDeviceId on to its
    // next source.
    return s.size() >= 16 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(c); });
}

// Tries sources from most to least stable: the system's machine id, an id saved by an earlier run,
// then a new random one that is saved for next time.
std::string ComputeDeviceId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string id;
        if (in && std::getline(in, id) && IsHexId(Trim(id))) {
            // Hashed with our own salt: the machine id itself never leaves the process.
            id = Trim(id);
            // Placing the salt before the id in one hash and after it in the other gives two
            // 64-bit halves, printed as 32 hex digits, the same length as the random id below.
            return fmt::format("{:016x}{:016x}", Fnv1a("skymonkey-device:" + id),
                               Fnv1a(id + ":skymonkey-device"));
        }
    }
    const auto file = DataDir::File("device-id");
    {
        std::ifstream in(file);
        std::string id;
        // Only the first line is read, and it must pass the same hex test, so a damaged file leads
        // to a new id.
        if (in && std::getline(in, id) && IsHexId(Trim(id))) return Trim(id);
    }
    std::random_device rd;
    // Each call supplies 32 bits, printed as 8 digits with leading zeros kept; four make 32.
    std::string id = fmt::format("{:08x}{:08x}{:08x}{:08x}", rd(), rd(), rd(), rd());
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    if (!out)
        Log::Warning("Application: cannot save the device id to '{}'; it will change next run",
                     file.string());
    return id;
}

bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace

const char* NetworkReachabilityName(NetworkReachability r) {
    // Without a default label, compilers can warn about an enumerator added later; the "?" after
    // the switch catches values outside the enum.
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    return "?";
}

void Application::Quit() {
    if (Runtime::HasCurrent()) Runtime::Current().RequestQuit();
}

std::vector<std::string> Application::OpenCommand(const std::string& url) {
    // The address stays an argument of its own instead of being joined into a command line, so it
    // needs no quoting here.
    return {"xdg-open", url};
}

bool Application::OpenURL(const std::string& url) {
    // Both tests must pass: a listed scheme, and no control characters such as a newline. Taking
    // unsigned char lets UTF-8 bytes from 0x80 up through, where a signed char would make them
    // negative and below 0x20.
    const bool allowed =
        (HasScheme(url, "https://") || HasScheme(url, "http://") || HasScheme(url, "mailto:")) &&
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (!allowed) {
        // The address may come from anywhere (remote values, settings): it is
        // logged escaped, so it cannot break the log line or steer a terminal.
        Log::Warning("Application.OpenURL refused '{}': only http, https and mailto addresses are opened",
                     EscapeForLog(url));
        return false;
    }
    // Recorded in every mode, but only after the check, so openedUrls() holds no refused address.
    S().opened.push_back(url);
    if (S().urlMode == UrlOpenMode::Record) {
        Log::Info("Application.OpenURL: {}", EscapeForLog(url));
        return true;
    }
    const auto argv = OpenCommand(url);
    std::string error;
    // A custom spawner has no way to fill error, which is why the warning below has a fallback
    // text.
    const bool started = S().spawner ? S().spawner(argv) : SpawnDetached(argv, &error);
    if (!started)
        Log::Warning("Application.OpenURL could not start the browser for '{}': {}", EscapeForLog(url),
                     error.empty() ? "spawn failed" : error);
    return true;
}

void Application::SetUrlOpenMode(UrlOpenMode mode) {
    S().urlMode = mode;
}
UrlOpenMode Application::urlOpenMode() {
    return S().urlMode;
}
const std::vector<std::string>& Application::openedUrls() {
    return S().opened;
}
void Application::SetProcessSpawner(std::function<bool(const std::vector<std::string>&)> spawner) {
    S().spawner = std::move(spawner);
}

std::string Application::version() {
    return SKYMONKEY_VERSION;
}
std::string Application::identifier() {
    return "com.skymonkey.game";
}

RuntimePlatform Application::platform() {
    return S().platform.value_or(RuntimePlatform::LinuxPlayer);
}
std::string Application::platformName() {
    return RuntimePlatformName(platform());
}
void Application::OverridePlatform(std::optional<RuntimePlatform> p) {
    S().platform = p;
}

std::string Application::deviceUniqueIdentifier() {
    if (S().deviceId) return *S().deviceId;
    // Files are read and a random id drawn at most once per process; later calls return the same
    // string.
    if (!S().cachedDeviceId) S().cachedDeviceId = ComputeDeviceId();
    return *S().cachedDeviceId;
}

void Application::OverrideDeviceUniqueIdentifier(std::optional<std::string> id) {
    S().deviceId = std::move(id);
}

NetworkReachability Application::internetReachability() {
    if (S().reachability) return *S().reachability;
    return DetectReachability();
}

void Application::OverrideReachability(std::optional<NetworkReachability> r) {
    S().reachability = r;
}

NetworkReachability Application::DetectReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || (a->ifa_addr->sa_family != AF_INET && a->ifa_addr->sa_family != AF_INET6))
            continue;
        const unsigned flags = a->ifa_flags;
        // Loopback is up even on an offline machine and would otherwise count as a network.
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        const std::string_view name = a->ifa_name ? a->ifa_name : "";
        // Interfaces are told apart by name prefix alone: "rmnet0" counts as carrier, while
        // "wlan0", "eth0" or an unrecognised name counts as local.
        const bool mobile = name.starts_with("wwan") || name.starts_with("rmnet") ||
                            name.starts_with("ccmni") || name.starts_with("ppp");
        (mobile ? carrier : lan) = true;
    }
    freeifaddrs(list);
    // Local wins when both are up, so wlan0 beside rmnet0 reports the local network. The answer
    // means an interface has an address and is running, not that a host on the internet replied.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

bool Application::isFocused() {
    return S().focused;
}
void Application::SetFocused(bool focused) {
    // Repeating the current value raises nothing, so listeners hear changes only.
    if (S().focused == focused) return;
    S().focused = focused;
    focusChanged().Invoke(focused);
}
bool Application::isPaused() {
    return S().paused;
}
void Application::SetPaused(bool paused) {
    if (S().paused == paused) return;
    // Stored before the event, so a listener that asks isPaused() sees the new value. The early
    // return above is what lets AppLifecycle call this again while already paused.
    S().paused = paused;
    pauseChanged().Invoke(paused);
}
Event<bool>& Application::focusChanged() {
    static Event<bool> e;
    return e;
}
Event<bool>& Application::pauseChanged() {
    static Event<bool> e;
    return e;
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    // Zero and negatives collapse to -1, the same value as the initial state: 0 and -30 both read
    // back as -1, 60 as 60.
    S().targetFrameRate = fps <= 0 ? -1 : fps;
}

void Application::ResetForTests() {
    // Fields are written directly instead of through the setters, so no focus or pause event is
    // raised; listeners already subscribed stay subscribed.
    AppState& s = S();
    s.urlMode = UrlOpenMode::Record;
    s.opened.clear();
    s.spawner = nullptr;
    s.platform.reset();
    s.deviceId.reset();
    s.reachability.reset();
    s.focused = true;
    s.paused = false;
    s.targetFrameRate = -1;
}

}  // namespace engine
