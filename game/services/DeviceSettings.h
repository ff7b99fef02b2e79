#pragma once
// The device-settings records: ad rules per operating-system version, memory
// and battery, with the switch sets they choose. Field names are the JSON
// keys, spelled exactly; the settings records write enumerations as numbers.
// The remote form (DeviceSettingsJson) names enumerations by text, either
// their name or their number.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

enum class DeviceType { Android = 0, Ios = 1 };
enum class AndroidOS {
    Any = 0,
    Android_5_0,
    Android_5_1,
    Android_6_0,
    Android_7_0,
    Android_7_1,
    Android_8_0,
    Android_8_1,
    Android_9_0,
    Android_10,
    Android_11,
    Android_12,
};
enum class IOSOS { Any = 0, IOS_11, IOS_12, IOS_13, IOS_14, IOS_15, IOS_16 };

struct DeviceLowMemorySettings {
    bool lowEndDevice = false;
    bool limitAds = false;
};

struct DeviceHardwareSettings {
    std::int32_t threshold_SystemMemory = 2048;   // MB; at or below is low
    DeviceLowMemorySettings onLowMemorySettings;
    std::int32_t threshold_GraphicsMemory = 512;  // MB
    DeviceLowMemorySettings onlowGraphicsMemorySettings;
    std::int32_t threshold_BatteryLevel = 0;      // percent
    DeviceLowMemorySettings onLowBatterySettings;
};

// One set of ad switches.
struct AdsControl {
    std::int32_t AdDelay = 1;
    std::int32_t firstAppOpenSession = 2;
    bool showAppOpenAfterEveryAd = false;
    bool banner = true;
    bool adaptiveBanner = true;
    bool native = true;
    bool staticAd = true;
    bool interstitialAd = true;
    bool RewardedAd = true;
    bool RewardedInterstitialAd = true;
    bool ApplovinAppOpenAd = true;
    bool AdmobAppOpenAd = true;
};

struct AndroidDevice {
    AndroidOS os = AndroidOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct IOSDevice {
    IOSOS os = IOSOS::Any;
    DeviceHardwareSettings deviceHardware;
};

struct DeviceSettings {
    DeviceType platform = DeviceType::Android;
    std::vector<AndroidDevice> androidSettings;
    std::vector<IOSDevice> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    std::optional<AdsControl> lowMemorySettings;  // not applied by any caller
};

// The remote form of one rule entry.
struct DeviceJson {
    std::string os;
    DeviceHardwareSettings deviceHardware;
    std::int32_t threshold_BatteryLevel = 20;  // replaces the one inside deviceHardware
};

struct DeviceSettingsJson {
    std::string platform;
    std::vector<DeviceJson> androidSettings;
    std::vector<DeviceJson> iosSettings;
    AdsControl allDevicesSettings;
    AdsControl lowEndDeviceSettings;
    AdsControl limitadsettings;
    std::optional<AdsControl> lowMemorySettings;
};

struct LowEndDevicesRoot {
    std::vector<std::string> Devices;
};
struct LowEndDevices {
    std::vector<std::string> Devices;
};

// Writing: the settings records' JSON text (enumerations as numbers).
std::string ToJsonText(const DeviceSettings& settings);
std::string ToJsonText(const LowEndDevicesRoot& list);

// Reading: empty (with the reason) when the text is not JSON, not an object,
// or a field has the wrong kind of value. Missing fields keep their defaults.
std::optional<DeviceSettingsJson> ParseDeviceSettingsJson(const std::string& text, std::string* why);
std::optional<DeviceSettings> ParseDeviceSettings(const std::string& text, std::string* why);
std::optional<LowEndDevices> ParseLowEndDevices(const std::string& text, std::string* why);

// An enumeration named by its name ("Android_12") or number ("11"); empty when it names none.
std::optional<DeviceType> DeviceTypeFromText(const std::string& text);
std::optional<AndroidOS> AndroidOSFromText(const std::string& text);
std::optional<IOSOS> IOSOSFromText(const std::string& text);

}  // namespace game
