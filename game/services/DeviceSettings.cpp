/*
 * Converts device rules and the low-end device list between JSON text and structs. Parsing goes
 * through Parse, which hands the root value to nested Read functions; each wraps its value in a
 * Reader that carries the dotted path, so a bad field is reported by its full place. Missing and
 * null fields keep the struct's defaults, while a wrong kind of value fails the whole document.
 * Writing goes the other way through the ToJson overloads, whose key names must match those the
 * Read functions ask for.
 */
#include "game/services/DeviceSettings.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

namespace game {
namespace {

using nlohmann::json;

// Thrown for a value of the wrong kind or range; Parse catches it and turns it into nullopt and a
// message.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The position of a name in its table is cast to the enum, so the order here must follow the
// enumerators: "Android_6_0" at index 3 becomes AndroidOS(3).
constexpr std::array<std::string_view, 2> kDeviceTypes = {"Android", "Ios"};
constexpr std::array<std::string_view, 12> kAndroidOS = {
    "Any",         "Android_5_0", "Android_5_1", "Android_6_0", "Android_7_0", "Android_7_1",
    "Android_8_0", "Android_8_1", "Android_9_0", "Android_10",  "Android_11",  "Android_12"};
constexpr std::array<std::string_view, 7> kIOSOS = {"Any",    "IOS_11", "IOS_12", "IOS_13",
                                                    "IOS_14", "IOS_15", "IOS_16"};

// Tries the names first, then a decimal number that is a valid index. For the 12 Android names "3"
// gives 3, while "12", "-1" and "3x" give nullopt; the last because from_chars must use up the
// whole text.
template <size_t N>
std::optional<int> EnumFromText(const std::string& text, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return int(i);
    int n = -1;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && p == text.data() + text.size() && !text.empty() && n >= 0 && n < int(N)) return n;
    return std::nullopt;
}

// Reads one field of an object when present; a wrong kind of value is an error naming the field.
class Reader {
public:
    Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw BadField(fmt::format("'{}' is not an object", path_.empty() ? "(root)" : path_));
    }
    // Treats null like a missing key, so that either leaves the caller's default in place.
    const json* Find(const char* key) const {
        auto it = j_.find(key);
        return it == j_.end() || it->is_null() ? nullptr : &*it;
    }
    // Joins with a dot only below the root, as in androidSettings[0].os.
    std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
    void Int(const char* key, std::int32_t& out) const {
        if (auto* v = Find(key)) {
            // A value such as 3.0 counts as floating-point in the JSON library and is refused.
            if (!v->is_number_integer()) throw BadField(fmt::format("'{}' is not a whole number", Path(key)));
            // Read as 64 bits first, so that 3000000000 is refused instead of being cut down to 32
            // bits.
            const auto n = v->get<std::int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) throw BadField(fmt::format("'{}' is out of range", Path(key)));
            out = std::int32_t(n);
        }
    }
    void Bool(const char* key, bool& out) const {
        if (auto* v = Find(key)) {
            if (!v->is_boolean()) throw BadField(fmt::format("'{}' is not true or false", Path(key)));
            out = v->get<bool>();
        }
    }
    void Text(const char* key, std::string& out) const {
        if (auto* v = Find(key)) {
            // The settings records write enumerations as numbers; both forms name a value.
            if (v->is_number_integer())
                out = std::to_string(v->get<std::int64_t>());
            else if (v->is_string())
                out = v->get<std::string>();
            else
                throw BadField(fmt::format("'{}' is not a text", Path(key)));
        }
    }
    template <size_t N, typename E>
    void Enum(const char* key, E& out, const std::array<std::string_view, N>& names) const {
        std::string t;
        Text(key, t);
        // Text leaves t empty for a missing key, which would match no name, so the key is checked
        // before the lookup.
        if (!Find(key)) return;
        auto n = EnumFromText(t, names);
        if (!n) throw BadField(fmt::format("'{}' names no known value: '{}'", Path(key), t));
        out = E(*n);
    }
    template <typename T, typename F>
    void Array(const char* key, std::vector<T>& out, F readOne) const {
        if (auto* v = Find(key)) {
            if (!v->is_array()) throw BadField(fmt::format("'{}' is not an array", Path(key)));
            // A present array replaces the old contents; a missing one leaves them.
            out.clear();
            for (size_t i = 0; i < v->size(); ++i) out.push_back(readOne((*v)[i], fmt::format("{}[{}]", Path(key), i)));
        }
    }
    template <typename T, typename F>
    void Object(const char* key, T& out, F readOne) const {
        // The whole object is replaced: fields it omits take the defaults of a fresh struct, not
        // the values out had before.
        if (auto* v = Find(key)) out = readOne(*v, Path(key));
    }

private:
    // Only a reference, so a Reader must not outlive the JSON value it reads.
    const json& j_;
    std::string path_;
};

DeviceLowMemorySettings ReadLowMemory(const json& j, const std::string& path) {
    Reader r(j, path);
    DeviceLowMemorySettings s;
    r.Bool("lowEndDevice", s.lowEndDevice);
    r.Bool("limitAds", s.limitAds);
    return s;
}

DeviceHardwareSettings ReadHardware(const json& j, const std::string& path) {
    Reader r(j, path);
    DeviceHardwareSettings h;
    r.Int("threshold_SystemMemory", h.threshold_SystemMemory);
    r.Object("onLowMemorySettings", h.onLowMemorySettings, ReadLowMemory);
    r.Int("threshold_GraphicsMemory", h.threshold_GraphicsMemory);
    r.Object("onlowGraphicsMemorySettings", h.onlowGraphicsMemorySettings, ReadLowMemory);
    r.Int("threshold_BatteryLevel", h.threshold_BatteryLevel);
    r.Object("onLowBatterySettings", h.onLowBatterySettings, ReadLowMemory);
    return h;
}

AdsControl ReadAdsControl(const json& j, const std::string& path) {
    Reader r(j, path);
    AdsControl a;
    r.Int("AdDelay", a.AdDelay);
    r.Int("firstAppOpenSession", a.firstAppOpenSession);
    r.Bool("showAppOpenAfterEveryAd", a.showAppOpenAfterEveryAd);
    r.Bool("banner", a.banner);
    r.Bool("adaptiveBanner", a.adaptiveBanner);
    r.Bool("native", a.native);
    r.Bool("staticAd", a.staticAd);
    r.Bool("interstitialAd", a.interstitialAd);
    r.Bool("RewardedAd", a.RewardedAd);
    r.Bool("RewardedInterstitialAd", a.RewardedInterstitialAd);
    r.Bool("ApplovinAppOpenAd", a.ApplovinAppOpenAd);
    r.Bool("AdmobAppOpenAd", a.AdmobAppOpenAd);
    return a;
}

// Here os stays as text and is not checked against the name tables; a number 3 arrives as "3".
DeviceJson ReadDeviceJson(const json& j, const std::string& path) {
    Reader r(j, path);
    DeviceJson d;
    r.Text("os", d.os);
    r.Object("deviceHardware", d.deviceHardware, ReadHardware);
    r.Int("threshold_BatteryLevel", d.threshold_BatteryLevel);
    return d;
}

// The four switch sets, the same in both forms.
template <typename T>
void ReadSwitchSets(const Reader& r, T& out) {
    r.Object("allDevicesSettings", out.allDevicesSettings, ReadAdsControl);
    r.Object("lowEndDeviceSettings", out.lowEndDeviceSettings, ReadAdsControl);
    r.Object("limitadsettings", out.limitadsettings, ReadAdsControl);
    // In DeviceSettings this set is optional: without the key it stays empty, and ToJsonText then
    // omits it again.
    if (r.Find("lowMemorySettings")) out.lowMemorySettings = ReadAdsControl(*r.Find("lowMemorySettings"), r.Path("lowMemorySettings"));
}

// Runs the JSON parse and the reading in one try, so that syntax errors and BadField both end as
// nullopt, never as a half-filled struct. why may be null and is written only on failure.
template <typename T, typename F>
std::optional<T> Parse(const std::string& text, std::string* why, F read) {
    try {
        const json j = json::parse(text);
        return read(j);
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return std::nullopt;
    }
}

json ToJson(const DeviceLowMemorySettings& s) {
    return {{"lowEndDevice", s.lowEndDevice}, {"limitAds", s.limitAds}};
}
json ToJson(const DeviceHardwareSettings& h) {
    return {{"threshold_SystemMemory", h.threshold_SystemMemory},
            {"onLowMemorySettings", ToJson(h.onLowMemorySettings)},
            {"threshold_GraphicsMemory", h.threshold_GraphicsMemory},
            {"onlowGraphicsMemorySettings", ToJson(h.onlowGraphicsMemorySettings)},
            {"threshold_BatteryLevel", h.threshold_BatteryLevel},
            {"onLowBatterySettings", ToJson(h.onLowBatterySettings)}};
}
// The keys are case-sensitive and mixed in style; a changed spelling here would make
// ReadAdsControl skip the field and fall back to its default.
json ToJson(const AdsControl& a) {
    return {{"AdDelay", a.AdDelay},
            {"firstAppOpenSession", a.firstAppOpenSession},
            {"showAppOpenAfterEveryAd", a.showAppOpenAfterEveryAd},
            {"banner", a.banner},
            {"adaptiveBanner", a.adaptiveBanner},
            {"native", a.native},
            {"staticAd", a.staticAd},
            {"interstitialAd", a.interstitialAd},
            {"RewardedAd", a.RewardedAd},
            {"RewardedInterstitialAd", a.RewardedInterstitialAd},
            {"ApplovinAppOpenAd", a.ApplovinAppOpenAd},
            {"AdmobAppOpenAd", a.AdmobAppOpenAd}};
}

}  // namespace

// Takes a name or an index: "Ios" and "1" both give DeviceType(1).
std::optional<DeviceType> DeviceTypeFromText(const std::string& text) {
    auto n = EnumFromText(text, kDeviceTypes);
    return n ? std::optional(DeviceType(*n)) : std::nullopt;
}
std::optional<AndroidOS> AndroidOSFromText(const std::string& text) {
    auto n = EnumFromText(text, kAndroidOS);
    return n ? std::optional(AndroidOS(*n)) : std::nullopt;
}
std::optional<IOSOS> IOSOSFromText(const std::string& text) {
    auto n = EnumFromText(text, kIOSOS);
    return n ? std::optional(IOSOS(*n)) : std::nullopt;
}

std::string ToJsonText(const DeviceSettings& s) {
    // Created as arrays, so an empty list is written as [] rather than null.
    json android = json::array(), ios = json::array();
    // Enumerations go out as numbers; Reader::Text turns them back into digits that EnumFromText
    // accepts.
    for (auto& d : s.androidSettings) android.push_back({{"os", int(d.os)}, {"deviceHardware", ToJson(d.deviceHardware)}});
    for (auto& d : s.iosSettings) ios.push_back({{"os", int(d.os)}, {"deviceHardware", ToJson(d.deviceHardware)}});
    json j = {{"platform", int(s.platform)},
              {"androidSettings", android},
              {"iosSettings", ios},
              {"allDevicesSettings", ToJson(s.allDevicesSettings)},
              {"lowEndDeviceSettings", ToJson(s.lowEndDeviceSettings)},
              {"limitadsettings", ToJson(s.limitadsettings)}};
    if (s.lowMemorySettings) j["lowMemorySettings"] = ToJson(*s.lowMemorySettings);
    return j.dump();
}

std::string ToJsonText(const LowEndDevicesRoot& list) {
    // The double braces make an object with one key, for example {"Devices":["a","b"]}.
    return json{{"Devices", list.Devices}}.dump();
}

// The loose form: an unknown platform or os text passes, since both are kept as strings.
std::optional<DeviceSettingsJson> ParseDeviceSettingsJson(const std::string& text, std::string* why) {
    return Parse<DeviceSettingsJson>(text, why, [](const json& j) {
        Reader r(j, "");
        DeviceSettingsJson d;
        r.Text("platform", d.platform);
        r.Array("androidSettings", d.androidSettings, ReadDeviceJson);
        r.Array("iosSettings", d.iosSettings, ReadDeviceJson);
        ReadSwitchSets(r, d);
        return d;
    });
}

// The strict form: one unknown os fails the whole text, with a message such as
// 'androidSettings[0].os' names no known value: 'Foo'.
std::optional<DeviceSettings> ParseDeviceSettings(const std::string& text, std::string* why) {
    return Parse<DeviceSettings>(text, why, [](const json& j) {
        Reader r(j, "");
        DeviceSettings d;
        r.Enum("platform", d.platform, kDeviceTypes);
        r.Array("androidSettings", d.androidSettings, [](const json& e, const std::string& path) {
            Reader er(e, path);
            AndroidDevice a;
            er.Enum("os", a.os, kAndroidOS);
            er.Object("deviceHardware", a.deviceHardware, ReadHardware);
            return a;
        });
        r.Array("iosSettings", d.iosSettings, [](const json& e, const std::string& path) {
            Reader er(e, path);
            IOSDevice a;
            er.Enum("os", a.os, kIOSOS);
            er.Object("deviceHardware", a.deviceHardware, ReadHardware);
            return a;
        });
        ReadSwitchSets(r, d);
        return d;
    });
}

// A list with one entry that is not a string is refused as a whole, and the message names it, as
// in Devices[2].
std::optional<LowEndDevices> ParseLowEndDevices(const std::string& text, std::string* why) {
    return Parse<LowEndDevices>(text, why, [](const json& j) {
        Reader r(j, "");
        LowEndDevices d;
        r.Array("Devices", d.Devices, [](const json& e, const std::string& path) {
            if (!e.is_string()) throw BadField(fmt::format("'{}' is not a text", path));
            return e.get<std::string>();
        });
        return d;
    });
}

}  // namespace game
