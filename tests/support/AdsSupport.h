#pragma once
// The real ad controller on the simulated ad SDKs, for any test that needs
// ads: ScopedAdSettings gives the ad units ids and keeps full-screen ads up
// until the test closes them (and puts the settings back afterwards);
// StartAdController creates, starts and settles a controller on the current
// runtime's virtual clock.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/WallClock.h"
#include "engine/sdk/AdSimulation.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuRemoteConfig.h"

namespace testsupport {

class ScopedAdSettings {
public:
    ScopedAdSettings() {
        savedAds_ = engine::Settings::GetJson("ads");
        savedSdk_ = engine::Settings::GetJson("sdk");
        engine::Settings::SetJson("ads", {{"ids",
                                           {{"InterstitialAdUnitId", "inter"},
                                            {"RewardedAdUnitId", "rewarded"},
                                            {"BannerAdUnitId", "banner"},
                                            {"MRECBannerAdUnitId", "mrec"},
                                            {"AppOpenAdUnitId_MAX", "appopen"},
                                            {"AdmobAppOpenAdUnitId", "ca-app-pub-1/2"},
                                            {"AdmobBannerAdUnitId", "ca-app-pub-1/3"}}}});
        engine::Settings::SetJson("sdk", {{"ads", {{"autoClose", 0}, {"country", "US"}}}});
        Clean();
    }
    ~ScopedAdSettings() {
        engine::Settings::SetJson("ads", savedAds_.value_or(nullptr));
        engine::Settings::SetJson("sdk", savedSdk_.value_or(nullptr));
        Clean();
    }
    ScopedAdSettings(const ScopedAdSettings&) = delete;
    ScopedAdSettings& operator=(const ScopedAdSettings&) = delete;

private:
    static void Clean() {
        engine::WallClock::ResetForTests();
        engine::NativeAlert::Clear();
        game::AdConstants::ResetForTests();
        game::ZuRemoteConfig::ResetForTests();
        game::AdController::gaveRewardAction = nullptr;
    }
    std::optional<nlohmann::json> savedAds_, savedSdk_;
};

// `tune` sets the controller's tunables before it starts. The controller
// restricts the log when created; informational lines are let through again.
inline game::AdController& StartAdController(const std::function<void(game::AdController&)>& tune = {},
                                             float settle = 3.f, float dt = 1.f / 60.f) {
    auto& c = engine::GameObject::Create("Services").AddComponent<game::AdController>();
    engine::Log::SetFilter(engine::LogFilter::All);
    if (tune) tune(c);
    c.StartAdController();
    engine::Runtime::Current().RunFor(settle, dt);
    return c;
}

// "INTER", "REWARDED", "APPOPEN" or "none".
inline std::string ShowingAd() {
    auto* ad = engine::sdk::AdSimulation::Get().fullScreen();
    return ad ? ad->format : "none";
}

// Closes the ad on screen as the player would and lets the SDK's closed event arrive.
inline void CloseFullScreenAd(std::optional<bool> reward = std::nullopt) {
    ASSERT_EQ(engine::sdk::AdSimulation::Get().CloseFullScreen(reward), "");
    engine::Runtime::Current().RunFrames(3);
}

}  // namespace testsupport
