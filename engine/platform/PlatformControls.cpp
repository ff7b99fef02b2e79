/*
 * Turns a text key and value into a call on one of the platform services. Controls() holds a fixed
 * table whose rows pair a description with a setter; Set() finds the row by key and runs its
 * setter, which parses the text and either calls the service or refuses the value. Has() and
 * Describe() read the same table, so a new row can be set and listed at once. Reset() does not use
 * the table: it calls the services directly, so a control for a further service needs its own line
 * there.
 */
#include "engine/platform/PlatformControls.h"

#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpProbe.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Permissions.h"
#include "engine/platform/StoreReview.h"

namespace engine {

namespace {

// Matching is exact and case-sensitive, so "True" or " 1" gives nullopt. The empty optional keeps
// unreadable text apart from a valid false.
std::optional<bool> ParseBool(std::string_view v) {
    if (v == "true" || v == "1" || v == "on" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "off" || v == "no") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view v) {
    int out = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    // from_chars stops at the first character that does not fit and still reports success, so the
    // end pointer is checked too: "12a" parses 12 but stops at the "a" and is refused. Empty text,
    // a leading "+" or space, and numbers too large for int fail through the error code.
    if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return std::nullopt;
    return out;
}

// The result is false in every case, so a setter can warn and refuse in a single return statement.
bool Bad(std::string_view key, std::string_view value, std::string_view expected) {
    Log::Warning("Platform control '{}': '{}' is not one of {}", key, value, expected);
    return false;
}

using Setter = std::function<bool(std::string_view key, std::string_view value)>;

// The setter receives the key as well as the value because a row does not otherwise hand its own
// name to the warning.
struct Control {
    PlatformControlInfo info;
    Setter set;
};

// Builds the setter for a device fact. The lambda keeps its own copy of deviceKey, since it lives
// in the static table long after this call returns. Checking the value is left to
// DeviceInfo::Override, whose result becomes the result of Set().
Setter Device(std::string deviceKey) {
    return [deviceKey](std::string_view, std::string_view v) { return DeviceInfo::Override(deviceKey, v); };
}

// Both review error controls share this parser and differ only in the StoreReview function they
// pass in.
Setter ReviewError(void (*apply)(ReviewErrorCode)) {
    return [apply](std::string_view k, std::string_view v) {
        auto n = ParseInt(v);
        // The range is checked before the cast because ReviewErrorCode only names 0 to 3: "2"
        // becomes ErrorRequestingFlow, while "4" or "-1" is refused and apply is not called.
        if (!n || *n < 0 || *n > 3) return Bad(k, v, "0 (no error), 1, 2, 3");
        apply(ReviewErrorCode(*n));
        return true;
    };
}

// The table is built on the first call and stays unchanged afterwards. Keys must be unique,
// because Set() stops at the first match and a second row with the same key would never run. Row
// order is also the order Describe() lists.
const std::vector<Control>& Controls() {
    static const std::vector<Control> controls = {
        {{"platform.reachability", "none|carrier|lan|auto", "Network reachability the platform reports"},
         [](std::string_view k, std::string_view v) {
             // The named values map to enum members, but "auto" passes an empty optional, meaning
             // no override at all. The device id and platform controls follow the same pattern.
             if (v == "none")
                 Application::OverrideReachability(NetworkReachability::NotReachable);
             else if (v == "carrier")
                 Application::OverrideReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
             else if (v == "lan")
                 Application::OverrideReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
             else if (v == "auto")
                 Application::OverrideReachability(std::nullopt);
             else
                 return Bad(k, v, "none, carrier, lan, auto");
             return true;
         }},
        {{"platform.deviceId", "text|auto", "The device's unique identifier"},
         [](std::string_view, std::string_view v) {
             // Empty text counts as "auto", so neither an empty id nor the literal text "auto" can
             // be set as an identifier.
             if (v == "auto" || v.empty())
                 Application::OverrideDeviceUniqueIdentifier(std::nullopt);
             else
                 Application::OverrideDeviceUniqueIdentifier(std::string(v));
             return true;
         }},
        {{"platform.platform", "linux|android|ios|auto", "The platform the game believes it runs on"},
         [](std::string_view k, std::string_view v) {
             if (v == "linux")
                 Application::OverridePlatform(RuntimePlatform::LinuxPlayer);
             else if (v == "android")
                 Application::OverridePlatform(RuntimePlatform::Android);
             else if (v == "ios")
                 Application::OverridePlatform(RuntimePlatform::IPhonePlayer);
             else if (v == "auto")
                 Application::OverridePlatform(std::nullopt);
             else
                 return Bad(k, v, "linux, android, ios, auto");
             return true;
         }},
        {{"platform.openUrl", "record|system",
          "Whether opened addresses only get recorded or reach the browser"},
         [](std::string_view k, std::string_view v) {
             if (v == "record")
                 Application::SetUrlOpenMode(UrlOpenMode::Record);
             else if (v == "system")
                 Application::SetUrlOpenMode(UrlOpenMode::System);
             else
                 return Bad(k, v, "record, system");
             return true;
         }},
        {{"platform.focused", "true|false", "Window focus (raises the focus event on change)"},
         [](std::string_view k, std::string_view v) {
             auto b = ParseBool(v);
             // This tests whether parsing worked, not the parsed value: "false" yields an optional
             // that holds false, passes this line and reaches SetFocused(false). The other
             // true|false controls rely on the same distinction.
             if (!b) return Bad(k, v, "true, false");
             Application::SetFocused(*b);
             return true;
         }},
        {{"platform.paused", "true|false", "Application pause (raises the pause event on change)"},
         [](std::string_view k, std::string_view v) {
             auto b = ParseBool(v);
             if (!b) return Bad(k, v, "true, false");
             Application::SetPaused(*b);
             return true;
         }},
        {{"platform.os", "text|auto", "Operating-system text"}, Device("os")},
        {{"platform.apiLevel", "int|auto", "Android API level (default 33)"}, Device("apiLevel")},
        {{"platform.model", "text|auto", "Device model name"}, Device("model")},
        {{"platform.systemMemory", "MB|auto", "System memory size"}, Device("systemMemory")},
        {{"platform.graphicsMemory", "MB|auto", "Graphics memory size (default 2048)"},
         Device("graphicsMemory")},
        {{"platform.processorCount", "int|auto", "Processor count"}, Device("processorCount")},
        {{"platform.battery", "0..1|-1|auto", "Battery level (-1 unknown)"}, Device("battery")},
        {{"permission.grant", "true|false", "What the player answers to permission requests"},
         [](std::string_view k, std::string_view v) {
             auto b = ParseBool(v);
             if (!b) return Bad(k, v, "true, false");
             Permissions::SetAnswer(*b);
             return true;
         }},
        {{"permission.granted", "name", "Marks a permission as already granted"},
         [](std::string_view, std::string_view v) {
             // The name is passed on unchecked, so true from this control and from
             // permission.revoke says only that the call was made.
             Permissions::Grant(std::string(v));
             return true;
         }},
        {{"permission.revoke", "name", "Takes a granted permission back"},
         [](std::string_view, std::string_view v) {
             Permissions::Revoke(std::string(v));
             return true;
         }},
        {{"review.error", "0|1|2|3", "Error code of the review flow request (fails launches too)"},
         ReviewError(&StoreReview::SetRequestError)},
        {{"review.launchError", "0|1|2|3", "Error code of the review flow launch"},
         ReviewError(&StoreReview::SetLaunchError)},
        {{"review.delayFrames", "int", "Frames each review step takes (default 3)"},
         [](std::string_view k, std::string_view v) {
             auto n = ParseInt(v);
             // Zero and negative counts are refused with a warning here, whereas
             // StoreReview::SetDelayFrames would silently raise them to 1.
             if (!n || *n < 1) return Bad(k, v, "a whole number of at least 1");
             StoreReview::SetDelayFrames(*n);
             return true;
         }},
        {{"http.force", "ok|error|timeout|real", "Outcome of HEAD probes (real: actually send them)"},
         [](std::string_view k, std::string_view v) {
             if (v == "ok")
                 HttpProbe::SetMode(HttpProbeMode::ForceOk);
             else if (v == "error")
                 HttpProbe::SetMode(HttpProbeMode::ForceError);
             else if (v == "timeout")
                 HttpProbe::SetMode(HttpProbeMode::ForceTimeout);
             else if (v == "real")
                 HttpProbe::SetMode(HttpProbeMode::Real);
             else
                 return Bad(k, v, "ok, error, timeout, real");
             return true;
         }},
        {{"alert.autoDismiss", "true|false", "Close native alerts one frame after they open"},
         [](std::string_view k, std::string_view v) {
             auto b = ParseBool(v);
             if (!b) return Bad(k, v, "true, false");
             NativeAlert::SetAutoDismiss(*b);
             return true;
         }},
        {{"alert.dismiss", "any", "Closes the oldest open native alert now"},
         [](std::string_view, std::string_view) {
             // This control is an action, not a setting: the value is ignored, and the result is
             // true whether or not an alert was open.
             NativeAlert::DismissPending();
             return true;
         }},
    };
    return controls;
}

}  // namespace

bool PlatformControls::Set(std::string_view key, std::string_view value) {
    for (auto& c : Controls())
        if (c.info.key == key) return c.set(key, value);
    // An unknown key is not logged here. Since a refused value also gives false, a caller that
    // must tell the two apart asks Has() first.
    return false;
}

bool PlatformControls::Has(std::string_view key) {
    for (auto& c : Controls())
        if (c.info.key == key) return true;
    return false;
}

const std::vector<PlatformControlInfo>& PlatformControls::Describe() {
    // The descriptions are copied out of the table once, without the setters. The table never
    // changes, so the copy cannot go stale and the returned reference stays valid for later calls.
    static const std::vector<PlatformControlInfo> list = [] {
        std::vector<PlatformControlInfo> out;
        for (auto& c : Controls()) out.push_back(c.info);
        return out;
    }();
    return list;
}

void PlatformControls::Reset() {
    Application::ResetForTests();
    DeviceInfo::ClearOverrides();
    // Has the same effect as setting http.force to "real"; the auto-dismiss line below likewise
    // matches alert.autoDismiss set to "false".
    HttpProbe::SetMode(HttpProbeMode::Real);
    NativeAlert::Clear();
    NativeAlert::SetAutoDismiss(false);
    Permissions::Reset();
    StoreReview::Reset();
}

}  // namespace engine
