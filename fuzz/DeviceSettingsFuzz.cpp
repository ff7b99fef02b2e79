// The device-settings JSON as the remote record "Device_Settings" (and the
// low-end list "LowEndDevices", and the "deviceIds" array) may deliver it.
// A read either fails with a reason or gives records that write back to JSON
// that reads again to the same records; applying text that does not read
// leaves every ad switch as it was.
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdConstants.h"
#include "game/services/AdsSettings.h"
#include "game/services/DeviceSettings.h"
#include "game/services/DeviceSettingsManager.h"
#include "game/services/JsonHelper.h"

using game::AdConstants;

namespace {

auto Switches() {
    return std::tuple(AdConstants::isLowEndDevice, AdConstants::limitAds, AdConstants::showBannerAd,
                      AdConstants::showAdaptiveBannerAd, AdConstants::showNativeBannerAd, AdConstants::showStaticAd,
                      AdConstants::showInterstitialAd, AdConstants::showRewardedAd,
                      AdConstants::showRewardedInterstitialAd, AdConstants::showApplovinAppOpen,
                      AdConstants::showAdmobAppOpen, AdConstants::adDelay);
}

// One runtime for the whole run: the manager is a component, as in the game.
// Never destroyed: at exit it would outlive the engine's own object table.
game::DeviceSettingsManager& Manager() {
    static auto* rt = new engine::Runtime;
    (void)rt;
    static game::DeviceSettingsManager* manager = [] {
        auto& go = engine::GameObject::Create("Services");
        auto& templ = engine::GameObject::Create("AdsSettings", &go.transform()).AddComponent<game::AdsSettings>();
        auto& m = go.AddComponent<game::DeviceSettingsManager>();
        m._adsSettingsPrefab = &templ;
        return &m;
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ScratchDir();  // quiets the log
    const std::string text(fuzzsupport::AsText(data, size));

    std::string why;
    if (auto rules = game::ParseDeviceSettings(text, &why)) {
        const std::string written = game::ToJsonText(*rules);
        auto again = game::ParseDeviceSettings(written, &why);
        if (!again) fuzzsupport::Fail("written device settings do not read again");
        if (game::ToJsonText(*again) != written) fuzzsupport::Fail("device settings change on a second read");
    } else if (why.empty()) {
        fuzzsupport::Fail("a failed device-settings read gives no reason");
    }
    why.clear();
    if (!game::ParseLowEndDevices(text, &why) && why.empty()) fuzzsupport::Fail("a failed list read gives no reason");
    why.clear();
    if (!game::JsonHelper::FromJson<std::string>(text, &why) && why.empty())
        fuzzsupport::Fail("a failed array read gives no reason");

    // The game's own path: the remote text applied at the controller's start-up.
    AdConstants::ResetForTests();
    auto& manager = Manager();
    const auto before = Switches();
    why.clear();
    const auto remote = game::ParseDeviceSettingsJson(text, &why);
    if (!remote && why.empty()) fuzzsupport::Fail("a failed remote read gives no reason");
    manager.deviceSettingsJson = text.empty() ? std::string(" ") : text;  // empty would mean "the template's"
    manager.ApplyDeviceSettings();
    if (!remote && Switches() != before) fuzzsupport::Fail("unreadable device settings changed the ad switches");
    manager.ApplyDeviceModelSettings(text);
    engine::Runtime::Current().Step(1.f / 60.f);  // the replaced copy goes
    AdConstants::ResetForTests();
    engine::Log::SetFilter(engine::LogFilter::All);
    return 0;
}
