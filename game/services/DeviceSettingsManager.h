#pragma once
// DeviceSettingsManager: turns the device rules (the template's, or the JSON
// of the remote record "Device_Settings") into the ad switches and the
// interstitial delay of AdConstants. The ad controller runs
// ApplyDeviceSettings once at its start-up, before the mediation SDK starts.
// Lives on the persistent service object beside the controller.
#include <string>

#include "engine/core/Engine.h"
#include "game/services/AdsSettings.h"

namespace game {

class DeviceSettingsManager : public engine::Behaviour {
public:
    engine::Ref<AdsSettings> _adsSettingsPrefab;
    engine::Ref<AdsSettings> _adsSettings;
    // Empty: the template's rules apply. Set by the remote record "Device_Settings".
    std::string deviceSettingsJson;
    AndroidDevice currentAndroidDevice;
    IOSDevice currentIosDevice;
    LowEndDevices lowendDevices;

    // Read-only copies of the resulting switches, for display.
    bool showProperity = false;
    bool lowEndDeviceSettings = false;
    bool LimitAdsDeviceSettings = false;
    bool LowMemoryAdsSettings = false;
    bool ShowBanner = false;
    bool ShowNativeBanner = false;
    bool ShowStatic = false;
    bool ShowInterstitial = false;
    bool ShowRewarded = false;
    bool ShowRewardedInterstitial = false;
    bool showAppOpenAd = false;

    void ApplyDeviceSettings();
    void CheckDevice();
    void SetAdsControl(const DeviceLowMemorySettings& lowmemorySettings);
    void ApplyAllAdsSettings();
    void ApplyLowMemorySettings();
    void ApplyDeviceModelSettings(const std::string& json);
    static std::string GetAndroidOSName(const AndroidDevice& device);
    static std::string GetIOSOSName(const IOSDevice& device);
    // Authoring helpers: parse rules from JSON / write them out, each with its log line.
    void GetJsonText(const std::string& json);
    std::string SaveJson(const DeviceSettings& settings);
    void ShowReadOnlyProperties();

private:
    // The three threshold tests of one rule; true when any of them hit.
    bool TestThresholds(const DeviceHardwareSettings& hardware, const std::string& name);
};

}  // namespace game
