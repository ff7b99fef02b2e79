/*
 * Checks how the operating system, memory, battery and model of a device turn a set of rules into
 * ad switches. Device overrides what the device reports, Manager hands the rules over through a
 * template component, and ApplyDeviceSettings writes the outcome to AdConstants, where the tests
 * read it along with the log. Rules can also arrive as JSON text, set on the manager before
 * applying. AdConstants is static, so tests that loop over cases call Reset before each one.
 */
#include <gtest/gtest.h>

#include "engine/platform/DeviceInfo.h"
#include "game/services/DeviceSettingsManager.h"
#include "game/services/JsonHelper.h"
#include "ServicesFixture.h"

using namespace servicestest;
using game::AdConstants;

namespace {

class DeviceSettingsTest : public ServicesFixture {
protected:
    // Puts the rules on a template object and returns a manager pointing at it. Nothing is applied
    // yet: the caller first sets the device values or the JSON text it needs, then calls
    // ApplyDeviceSettings.
    game::DeviceSettingsManager& Manager(const game::DeviceSettings& rules) {
        auto& templ = engine::GameObject::Create("template").AddComponent<game::AdsSettings>();
        templ.deviceSettings = rules;
        auto& m = engine::GameObject::Create("Services").AddComponent<game::DeviceSettingsManager>();
        m._adsSettingsPrefab = &templ;
        return m;
    }
    // One Android entry that marks the device as low end when memory is short. The low-end and
    // limit-ads sets get values unlike those of the all-devices set, so each switch reveals which
    // set it was taken from.
    static game::DeviceSettings LowEndRule(game::AndroidOS os) {
        game::DeviceSettings s;
        game::AndroidDevice d;
        d.os = os;
        d.deviceHardware.onLowMemorySettings.lowEndDevice = true;
        // With the 4096 reported by Device, a threshold of 0 keeps the graphics memory rule quiet,
        // leaving memory and battery to decide.
        d.deviceHardware.threshold_GraphicsMemory = 0;
        s.androidSettings = {d};
        s.lowEndDeviceSettings.banner = false;
        s.lowEndDeviceSettings.adaptiveBanner = false;
        s.lowEndDeviceSettings.interstitialAd = false;
        s.lowEndDeviceSettings.AdDelay = 30;
        s.limitadsettings.AdmobAppOpenAd = false;
        return s;
    }
    // Values are passed as the text a device would report. Battery is a fraction, so "0.15" means
    // 15 %, and "-1" stands for no reading. Graphics memory stays fixed so that it never decides a
    // case.
    static void Device(const char* os, const char* memory, const char* battery = "0.5") {
        engine::DeviceInfo::Override("os", os);
        engine::DeviceInfo::Override("systemMemory", memory);
        engine::DeviceInfo::Override("graphicsMemory", "4096");
        engine::DeviceInfo::Override("battery", battery);
    }
};

TEST_F(DeviceSettingsTest, LowRamCopiesLowEndThenAllDevicesOverwriteMostOfIt) {
    // 2048 falls under the default memory threshold, which LowEndRule leaves untouched; 4096, used
    // further down, does not.
    Device("Android OS 12 / API-31", "2048");
    auto& m = Manager(LowEndRule(game::AndroidOS::Android_12));
    m.ApplyDeviceSettings();
    EXPECT_EQ(LinesAmong({"========== Android OS 12 Detected", "========== Android OS 12 Has low Ram than threshold",
                          "========== Applying Low End Settings", "applying all settings", "applied all settings",
                          "<================ Current Ads Settings"}),
              (std::vector<std::string>{"========== Android OS 12 Detected",
                                        "========== Android OS 12 Has low Ram than threshold",
                                        "========== Applying Low End Settings", "applying all settings",
                                        "applied all settings", "<================ Current Ads Settings"}));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(AdConstants::showBannerAd) << "all-devices switches win";
    EXPECT_TRUE(AdConstants::showInterstitialAd);
    // The low-end set wrote 30 first and the all-devices set then put 1 over it; the banner switch
    // went from false to true in the same way.
    EXPECT_EQ(AdConstants::adDelay, 1);
    EXPECT_FALSE(AdConstants::showAdaptiveBannerAd) << "not among the all-devices switches";
    // The limit-ads set supplies this switch even though ads are not being limited here, as the
    // summary line below confirms.
    EXPECT_FALSE(AdConstants::showAdmobAppOpen) << "taken from the limit-ads set";
    EXPECT_TRUE(logs.Contains("Is Low End: True\nIs Limit Ads: False"));
}

TEST_F(DeviceSettingsTest, ThresholdsAndVersionsDecideWhichRulesApply) {
    struct Case {
        const char* what;
        const char* os;
        const char* memory;
        const char* battery;
        game::AndroidOS ruleOs;
        int batteryThreshold;  // percent, -1: no battery rule
        const char* line;      // expected, "" for none of the threshold lines
    };
    const Case cases[] = {
        {"more memory than the threshold", "Android OS 12", "4096", "0.5", game::AndroidOS::Android_12, -1, ""},
        {"15 % battery under 20", "Android OS 11", "8192", "0.15", game::AndroidOS::Android_11, 20,
         "========== Android OS 11 Has low Battery than threshold ============="},
        {"25 % battery over 20", "Android OS 11", "8192", "0.25", game::AndroidOS::Android_11, 20, ""},
        {"no battery reported", "Android OS 11", "8192", "-1", game::AndroidOS::Android_11, 20,
         "========== Android OS 11 Has low Battery than threshold ============="},
        {"Android 13 has no rule: only Any", "Android OS 13 / API-33", "1024", "0.5", game::AndroidOS::Any, -1,
         "========== Any Has low Ram than threshold ============="},
        {"a version rule does not catch another version", "Android OS 10", "1024", "0.5", game::AndroidOS::Android_12,
         -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches left by the previous case would otherwise decide the checks for cases in which
        // no rule applies.
        Reset();
        logs.Clear();
        Device(c.os, c.memory, c.battery);
        auto rules = LowEndRule(c.ruleOs);
        // Thresholds are in percent. -100 lies far below the 50 % reported in the cases without a
        // battery rule, so that rule cannot fire there.
        rules.androidSettings[0].deviceHardware.threshold_BatteryLevel = c.batteryThreshold < 0 ? -100 : c.batteryThreshold;
        // Gives the battery rule an effect of its own, so a wrongly applied rule shows up in
        // limitAds and not just in the log.
        rules.androidSettings[0].deviceHardware.onLowBatterySettings.limitAds = true;
        auto& m = Manager(rules);
        m.ApplyDeviceSettings();
        const bool any = logs.Contains("Has low");
        // An empty string begins with its terminator, so this is false for cases that expect no
        // threshold line.
        if (*c.line) {
            EXPECT_TRUE(logs.Has(c.line));
        } else {
            EXPECT_FALSE(any);
            EXPECT_FALSE(AdConstants::isLowEndDevice || AdConstants::limitAds);
        }
    }
}

TEST_F(DeviceSettingsTest, BadJsonKeepsTheSwitchesWithAClearLine) {
    // Each text is paired with the part of the log line that must name its fault: broken syntax, a
    // root that is not an object, a wrong value type, and unknown names at two levels.
    const std::pair<const char*, const char*> cases[] = {
        {"{ broken", "Device settings JSON cannot be read"},
        {"[1,2]", "Device settings JSON cannot be read ('(root)' is not an object)"},
        {R"({"allDevicesSettings":{"banner":"no"}})", "'allDevicesSettings.banner' is not true or false"},
        {R"({"platform":"Android","androidSettings":[{"os":"Android_99"}]})", "names an unknown platform or OS version"},
        {R"({"platform":"Windows"})", "names an unknown platform or OS version"},
    };
    for (auto [json, why] : cases) {
        SCOPED_TRACE(json);
        Reset();
        logs.Clear();
        game::DeviceSettings rules;
        // Differs from the switch's starting value on purpose. If the template's rules were used
        // as a fallback for unreadable JSON, the banner would end up false.
        rules.allDevicesSettings.banner = false;
        auto& m = Manager(rules);
        m.deviceSettingsJson = json;
        m.ApplyDeviceSettings();
        EXPECT_TRUE(logs.Contains(why));
        EXPECT_TRUE(AdConstants::showBannerAd);
        EXPECT_EQ(AdConstants::adDelay, 1);
    }
}

TEST_F(DeviceSettingsTest, RemoteFormNamesEnumerationsByNameOrNumberAndReplacesTheBatteryThreshold) {
    Device("Android OS 9.0", "8192", "0.15");
    auto& m = Manager({});
    // The platform is given as a number in quotes and the version by name, and both must be
    // understood. The reported 15 % is above the inner threshold of 0 but below 20, so the low
    // battery line can appear only if 20 has replaced it.
    m.deviceSettingsJson = R"({"platform":"0","androidSettings":[{"os":"Android_9_0","deviceHardware":{"threshold_BatteryLevel":0,
        "onLowBatterySettings":{"lowEndDevice":true}}}],"allDevicesSettings":{"AdDelay":7}})";
    m.ApplyDeviceSettings();
    EXPECT_TRUE(logs.Has("========== Android OS 9.0 Has low Battery than threshold ============="))
        << "the entry's default threshold of 20 % replaces the 0 inside deviceHardware";
    EXPECT_EQ(AdConstants::adDelay, 7);
    EXPECT_EQ(m.currentAndroidDevice.deviceHardware.threshold_BatteryLevel, 20);
}

TEST_F(DeviceSettingsTest, LowEndModelList) {
    engine::DeviceInfo::Override("model", "Samsung SM-J200H");
    auto& m = Manager({});
    m.ApplyDeviceSettings();
    // "sm-j200" matches "Samsung SM-J200H", so upper and lower case are ignored and part of the
    // model name is enough.
    m.ApplyDeviceModelSettings(R"({"Devices":["sm-j200"]})");
    EXPECT_TRUE(logs.Has("========== Samsung SM-J200H Falls in low End Devices ============="));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    logs.Clear();
    // Valid JSON, but with a string where the list should be, so it is the type check that has to
    // report it.
    m.ApplyDeviceModelSettings(R"({"Devices":"x"})");
    EXPECT_TRUE(logs.Contains("Low-end device list cannot be read"));
}

TEST_F(DeviceSettingsTest, JsonHelperReadsBareArraysAndCatchesEveryError) {
    EXPECT_EQ(game::JsonHelper::FromJson<std::string>(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
    // Covers empty text, an unclosed array, an array already wrapped in an object, an element of
    // the wrong type and null. The text with "x" would parse only if pasted between the brackets
    // of a wrapper, so it has to be refused on its own.
    for (const char* bad : {"", "[", "{\"array\":[\"a\"]}", "[1]", "\"a\"], \"x\": [\"b\"", "null"}) {
        std::string why;
        EXPECT_FALSE(game::JsonHelper::FromJson<std::string>(bad, &why)) << bad;
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(DeviceSettingsTest, SettingsRecordsRoundTrip) {
    auto rules = LowEndRule(game::AndroidOS::Android_8_1);
    // Both platform lists are filled whatever the platform says, so that both pass through the
    // writer and the parser.
    rules.platform = game::DeviceType::Ios;
    rules.iosSettings.push_back({game::IOSOS::IOS_15, {}});
    std::string why;
    auto back = game::ParseDeviceSettings(game::ToJsonText(rules), &why);
    ASSERT_TRUE(back) << why;
    // Comparing the texts covers every field that is written, but a field the writer leaves out
    // would go unnoticed.
    EXPECT_EQ(game::ToJsonText(*back), game::ToJsonText(rules));
}

}  // namespace
