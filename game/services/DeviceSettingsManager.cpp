/*
 * Turns a set of device rules into the ad switches and delay held in AdConstants.
 * ApplyDeviceSettings makes a live copy of the template, fills it from JSON text and ends in
 * CheckDevice, which picks the rules that fit the running system. TestThresholds then measures the
 * device against a rule and passes the flags of each hit to SetAdsControl, which copies a whole
 * switch set. The low-end and limit-ads flags sit in AdConstants and are raised but not lowered
 * here, so they carry over between calls. The methods that copy switches read the live copy and
 * change none while it is unset.
 */
#include "game/services/DeviceSettingsManager.h"

#include <algorithm>

#include "engine/platform/DeviceInfo.h"
#include "game/ads/AdConstants.h"

namespace game {
namespace {

const char* TF(bool b) {
    return b ? "True" : "False";
}

// The switches a set decides, all but the direct-network app-open; the
// all-devices set leaves the adaptive banner alone too.
void CopySwitches(const AdsControl& c, bool adaptiveBanner = true) {
    AdConstants::showBannerAd = c.banner;
    if (adaptiveBanner) AdConstants::showAdaptiveBannerAd = c.adaptiveBanner;
    AdConstants::showNativeBannerAd = c.native;
    AdConstants::showStaticAd = c.staticAd;
    AdConstants::showInterstitialAd = c.interstitialAd;
    AdConstants::showRewardedAd = c.RewardedAd;
    AdConstants::showRewardedInterstitialAd = c.RewardedInterstitialAd;
    AdConstants::showApplovinAppOpen = c.ApplovinAppOpenAd;
    AdConstants::adDelay = c.AdDelay;
}

// Works on its own copy of the text. The lambda takes an unsigned char because std::tolower is
// undefined for negative values, which bytes above 127 become where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void DeviceSettingsManager::ApplyDeviceSettings() {
    if (!_adsSettingsPrefab) {
        engine::Log::Warning("Device settings: no settings template; the ad switches keep their values.");
        return;
    }
    // One live copy: a second start-up replaces the first copy instead of piling them up.
    if (_adsSettings && _adsSettings.get() != _adsSettingsPrefab.get()) engine::Destroy(_adsSettings->gameObject());
    auto& copyObject = engine::GameObject::Create("AdsSettings(Clone)", &gameObject().transform());
    auto& copy = copyObject.AddComponent<AdsSettings>();
    // The rules are copied by value, so overwriting them further down leaves the template as it
    // was for the next start-up.
    copy.deviceSettings = _adsSettingsPrefab->deviceSettings;
    copy.lowEndDevices = _adsSettingsPrefab->lowEndDevices;
    _adsSettings = &copy;

    // Without remote text the template's rules are written out and read back, so both sources pass
    // the same parsing and name checks. The text stays in the field, and a later call therefore
    // reads this text again instead of the template.
    if (deviceSettingsJson.empty()) deviceSettingsJson = ToJsonText(copy.deviceSettings);
    std::string why;
    auto parsed = ParseDeviceSettingsJson(deviceSettingsJson, &why);
    if (!parsed) {
        engine::Log::Error("Device settings JSON cannot be read (" + why + "); the ad switches keep their values.");
        return;
    }
    auto platform = DeviceTypeFromText(parsed->platform);
    auto toAndroid = [&](const DeviceJson& e, AndroidDevice& out) {
        auto os = AndroidOSFromText(e.os);
        if (!os) return false;
        out.os = *os;
        out.deviceHardware = e.deviceHardware;
        // The battery threshold comes from the entry itself, not from its hardware block. An entry
        // that leaves the key out gets the record's default of 20.
        out.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
        return true;
    };
    std::vector<AndroidDevice> android;
    std::vector<IOSDevice> ios;
    // One flag gathers the result for the platform and both lists. The rules are taken all or
    // nothing: a single unknown name rejects the whole text.
    bool namesOk = platform.has_value();
    for (auto& e : parsed->androidSettings) {
        AndroidDevice a;
        // Once a name has failed, the && skips the conversion and a default entry is pushed. That
        // does no harm, because the lists are dropped when namesOk is false.
        namesOk = namesOk && toAndroid(e, a);
        android.push_back(a);
    }
    for (auto& e : parsed->iosSettings) {
        auto os = IOSOSFromText(e.os);
        namesOk = namesOk && os.has_value();
        IOSDevice d;
        // Any is only a placeholder for an unknown version here; namesOk is already false in that
        // case and the list is not used.
        d.os = os.value_or(IOSOS::Any);
        d.deviceHardware = e.deviceHardware;
        d.deviceHardware.threshold_BatteryLevel = e.threshold_BatteryLevel;
        ios.push_back(d);
    }
    if (!namesOk) {
        engine::Log::Error("Device settings JSON names an unknown platform or OS version; the ad switches keep their values.");
        return;
    }
    // The live rules are overwritten only from here on, after parsing and all names have passed.
    // An earlier return leaves the copy with the template's rules and the switches untouched.
    auto& d = copy.deviceSettings;
    d.platform = *platform;
    d.androidSettings = std::move(android);
    d.iosSettings = std::move(ios);
    d.allDevicesSettings = parsed->allDevicesSettings;
    d.lowEndDeviceSettings = parsed->lowEndDeviceSettings;
    d.limitadsettings = parsed->limitadsettings;
    d.lowMemorySettings = parsed->lowMemorySettings;
    CheckDevice();
}

// Runs three independent tests, so one rule can hit up to three times, and each hit applies its
// settings at once, in the order memory, graphics, battery. A value equal to the threshold counts
// as low: with 2048, a device reporting 2048 hits and one reporting 2049 does not. The result
// tells that a threshold was reached, even if the rule's flags are both false.
bool DeviceSettingsManager::TestThresholds(const DeviceHardwareSettings& h, const std::string& name) {
    bool hit = false;
    if (engine::DeviceInfo::systemMemorySize() <= h.threshold_SystemMemory) {
        engine::Log::Info("========== " + name + " Has low Ram than threshold =============");
        SetAdsControl(h.onLowMemorySettings);
        hit = true;
    }
    if (engine::DeviceInfo::graphicsMemorySize() <= h.threshold_GraphicsMemory) {
        engine::Log::Info("========== " + name + " Has low Graphics than threshold =============");
        SetAdsControl(h.onlowGraphicsMemorySettings);
        hit = true;
    }
    // The threshold is a percentage; compare as a fraction (a device without a battery reports -1: low).
    if (engine::DeviceInfo::batteryLevel() <= float(h.threshold_BatteryLevel) / 100.f) {
        // A threshold of 20 is compared as 0.2, so a level of 0.15 gets here and 0.5 does not.
        engine::Log::Info("========== " + name + " Has low Battery than threshold =============");
        SetAdsControl(h.onLowBatterySettings);
        hit = true;
    }
    return hit;
}

void DeviceSettingsManager::CheckDevice() {
    if (!_adsSettings) return;
    auto& d = _adsSettings->deviceSettings;
    d.platform = DeviceType::Android;
    bool matched = false;
    const std::string os = engine::DeviceInfo::operatingSystem();
    // The loop does not stop at the first match. Each entry whose name occurs in the system's text
    // is tested, and the last one stays in currentAndroidDevice.
    for (auto& entry : d.androidSettings) {
        const std::string name = GetAndroidOSName(entry);
        // An Any entry has an empty name, and searching for an empty string succeeds at position
        // 0. Without the first test such an entry would match here instead of waiting for the
        // fallback below.
        if (name.empty() || os.find(name) == std::string::npos) continue;
        engine::Log::Info("========== " + name + " Detected =============");
        currentAndroidDevice = entry;
        // The call stands left of the || on purpose: with the operands swapped, an earlier hit
        // would skip the tests of later entries.
        matched = TestThresholds(entry.deviceHardware, name) || matched;
    }
    // The Any rules are a fallback for the case that no threshold was hit. They also run when an
    // entry matched the version by name but the device was above all its thresholds.
    if (!matched && !d.androidSettings.empty()) {
        for (auto& entry : d.androidSettings) {
            if (entry.os != AndroidOS::Any) continue;
            currentAndroidDevice = entry;
            TestThresholds(entry.deviceHardware, "Any");
        }
    }
    if (!(AdConstants::isLowEndDevice && AdConstants::limitAds)) ApplyAllAdsSettings();
    ShowReadOnlyProperties();
}

// Raises the flags the rule asks for, then applies sets according to the flags in AdConstants, not
// the argument. A flag raised by an earlier call therefore applies its set again, even when this
// rule has both flags false.
void DeviceSettingsManager::SetAdsControl(const DeviceLowMemorySettings& s) {
    if (!_adsSettings) return;
    auto& d = _adsSettings->deviceSettings;
    if (s.lowEndDevice) AdConstants::isLowEndDevice = true;
    if (s.limitAds) AdConstants::limitAds = true;
    if (AdConstants::isLowEndDevice) {
        engine::Log::Info("========== Applying Low End Settings =============");
        CopySwitches(d.lowEndDeviceSettings);
        AdConstants::showAdmobAppOpen = d.limitadsettings.AdmobAppOpenAd;
    }
    // This step comes second, so when both flags are up the limit-ads set overwrites the switches
    // the low-end set has just written.
    if (AdConstants::limitAds) {
        engine::Log::Info("========== Applying limit Ads Settings =============");
        CopySwitches(d.limitadsettings);
        AdConstants::showAdmobAppOpen = d.limitadsettings.AdmobAppOpenAd;
    }
}

// Leaves the adaptive-banner and AdMob app-open switches at whatever value they had before.
void DeviceSettingsManager::ApplyAllAdsSettings() {
    if (!_adsSettings) return;
    engine::Log::Info("applying all settings");
    CopySwitches(_adsSettings->deviceSettings.allDevicesSettings, /*adaptiveBanner=*/false);
    engine::Log::Info("applied all settings");
}

// The low-memory set is optional; without it the method returns before LowMemoryAdsSettings is
// raised. The other display copies are not refreshed here, which takes a call to
// ShowReadOnlyProperties.
void DeviceSettingsManager::ApplyLowMemorySettings() {
    if (!_adsSettings || !_adsSettings->deviceSettings.lowMemorySettings) return;
    auto& d = _adsSettings->deviceSettings;
    engine::Log::Info("========== Applying Low Memory Ads Settings =============");
    LowMemoryAdsSettings = true;
    CopySwitches(*d.lowMemorySettings);
    AdConstants::showAdmobAppOpen = d.limitadsettings.AdmobAppOpenAd;
}

void DeviceSettingsManager::ApplyDeviceModelSettings(const std::string& json) {
    std::string why;
    auto list = ParseLowEndDevices(json, &why);
    if (!list) {
        engine::Log::Error("Low-end device list cannot be read (" + why + "); nothing changes.");
        return;
    }
    // The list is stored before the check for a live copy, so it is kept even when no settings can
    // be applied yet.
    lowendDevices = *list;
    if (!_adsSettings) return;
    const bool ios = _adsSettings->deviceSettings.platform == DeviceType::Ios;
    const std::string device = ios ? engine::DeviceInfo::operatingSystem() : engine::DeviceInfo::deviceModel();
    engine::Log::Info("========== Current Device: " + device + json + " =============");
    // Both sides are lower-cased and an entry may be just a part of the device text, so "a10"
    // matches a device containing "A105". The first match ends the search, as another would only
    // repeat the same call.
    for (auto& name : lowendDevices.Devices) {
        if (Lower(device).find(Lower(name)) == std::string::npos) continue;
        engine::Log::Info("========== " + device + " Falls in low End Devices =============");
        SetAdsControl(DeviceLowMemorySettings{true, false});
        return;
    }
}

// CheckDevice searches for these texts inside the system's own description, and the search is
// case-sensitive, so spelling and spaces must match it exactly.
std::string DeviceSettingsManager::GetAndroidOSName(const AndroidDevice& device) {
    switch (device.os) {
        case AndroidOS::Any: return "";
        case AndroidOS::Android_5_0: return "Android OS 5.0";
        case AndroidOS::Android_5_1: return "Android OS 5.1";
        case AndroidOS::Android_6_0: return "Android OS 6.0";
        case AndroidOS::Android_7_0: return "Android OS 7.0";
        case AndroidOS::Android_7_1: return "Android OS 7.1";
        case AndroidOS::Android_8_0: return "Android OS 8.0";
        case AndroidOS::Android_8_1: return "Android OS 8.1";
        case AndroidOS::Android_9_0: return "Android OS 9.0";
        case AndroidOS::Android_10: return "Android OS 10";
        case AndroidOS::Android_11: return "Android OS 11";
        case AndroidOS::Android_12: return "Android OS 12";
    }
    return "";
}

// Derives the version from the enumerator's value: IOS_14 is 4, giving 10 + 4 and "IOS 14". This
// holds only while the enumerators stay consecutive with IOS_11 at 1.
std::string DeviceSettingsManager::GetIOSOSName(const IOSDevice& device) {
    if (device.os == IOSOS::Any) return "";
    const bool ipad = Lower(engine::DeviceInfo::operatingSystem()).find("ipados") != std::string::npos;
    return std::string(ipad ? "iPadOS " : "IOS ") + std::to_string(10 + int(device.os));
}

// Replaces the live rules as a whole but touches no ad switch; the new rules take effect only when
// CheckDevice or one of the apply methods runs afterwards.
void DeviceSettingsManager::GetJsonText(const std::string& json) {
    std::string why;
    auto parsed = ParseDeviceSettings(json, &why);
    if (!parsed || !_adsSettings) {
        engine::Log::Error("Device settings JSON cannot be read (" + why + ")");
        return;
    }
    _adsSettings->deviceSettings = *parsed;
    engine::Log::Info(std::string("Device settings are: ") + (parsed->platform == DeviceType::Ios ? "Ios" : "Android"));
}

std::string DeviceSettingsManager::SaveJson(const DeviceSettings& settings) {
    std::string json = ToJsonText(settings);
    engine::Log::Info("Json String: " + json);
    return json;
}

// Takes a snapshot of the switches, then logs from that snapshot. The fields do not follow later
// changes in AdConstants until this runs again.
void DeviceSettingsManager::ShowReadOnlyProperties() {
    showProperity = true;
    lowEndDeviceSettings = AdConstants::isLowEndDevice;
    LimitAdsDeviceSettings = AdConstants::limitAds;
    ShowBanner = AdConstants::showBannerAd;
    ShowNativeBanner = AdConstants::showNativeBannerAd;
    ShowStatic = AdConstants::showStaticAd;
    ShowInterstitial = AdConstants::showInterstitialAd;
    ShowRewarded = AdConstants::showRewardedAd;
    ShowRewardedInterstitial = AdConstants::showRewardedInterstitialAd;
    showAppOpenAd = AdConstants::showApplovinAppOpen;
    engine::Log::Info(
        "<================ Current Ads Settings ================>\nIs Low End: {0}\nIs Limit Ads: {1}\nIs Low "
        "Memory Ads: {2}\nShow Banner Ads: {3}\nshow Native Banner Ad: {4}\nShow Static Ad: {5}\nShow "
        "Interstitial Ad: {6}\nShow Rewarded Ad: {7}\nShow Rewarded Interstitial Ad: {8}\nShow App Open Ad: "
        "{9}\n<================ End ================>",
        TF(lowEndDeviceSettings), TF(LimitAdsDeviceSettings), TF(LowMemoryAdsSettings), TF(ShowBanner),
        TF(ShowNativeBanner), TF(ShowStatic), TF(ShowInterstitial), TF(ShowRewarded), TF(ShowRewardedInterstitial),
        TF(showAppOpenAd));
}

}  // namespace game
