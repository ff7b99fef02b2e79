#pragma once
// Shared by the ad layer's tests: the game fixture (own runtime, fresh
// preference file) with clean static ad state, and fakes that write every
// call they receive into one journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuAdmob.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"
#include "support/GameFixture.h"

namespace adstest {

inline std::vector<std::string> journal;

inline const char* Name(game::AdType t) {
    static const char* names[] = {"STATIC", "INTERSTITIAL", "REWARDED",    "REWARDED_INTERSTITIAL",
                                  "NO_AD",  "OPEN_AD",      "OPEN_AD_MAX", "INTERSTITIAL_LIMITED"};
    return names[int(t)];
}
inline const char* Name(game::BannerAdTypes t) {
    static const char* names[] = {"BANNER", "ADAPTIVE", "NATIVE", "IDLE_NATIVE"};
    return names[int(t)];
}

// Fakes of the controller and the direct-network manager for other layers'
// tests that only check which request was made; the ad layer's own tests
// (and any test that wants real ads) use support/AdsSupport.h instead.
// Becomes the controller on creation; availability is set by the test.
class FakeAdController : public game::AdController {
public:
    bool interstitialAvailable = false;
    bool rewardedAvailable = false;
    game::RewardAction lastRewardAction;

    void Awake() override { instance.Claim(*this); }
    void ShowAd(AdType type, const std::string& placement, game::RewardAction action) override {
        journal.push_back(std::string("ShowAd(") + Name(type) + "," + placement + "," +
                          (action ? "action" : "none") + ")");
        lastRewardAction = std::move(action);
    }
    void ShowBannerAd(BannerAdTypes type, const std::string& placement) override {
        journal.push_back(std::string("ShowBannerAd(") + Name(type) + "," + placement + ")");
    }
    void HideBannerAd(BannerAdTypes type) override {
        journal.push_back(std::string("HideBannerAd(") + Name(type) + ")");
    }
    void DestroyBannerAd(BannerAdTypes type) override {
        journal.push_back(std::string("DestroyBannerAd(") + Name(type) + ")");
    }
    bool IsInterstitialAdAvailable() override { return interstitialAvailable; }
    bool IsRewardedAdAvailable() override { return rewardedAvailable; }
    void PromptRateMenu(bool ratePopUp) override {
        journal.push_back(std::string("PromptRateMenu(") + (ratePopUp ? "true" : "false") + ")");
    }
};

class FakeAdmob : public game::ZuAdmob {
public:
    void Awake() override { Instance = this; }
    void ShowBanner() override { journal.push_back("Admob.ShowBanner"); }
    void HideBanner() override { journal.push_back("Admob.HideBanner"); }
};

class FakeAnalytics : public game::ZuAnalysisManager {
public:
    void Awake() override { Instance.Claim(*this); }
    void CustomEvent(std::string eventName) override { journal.push_back("CustomEvent(" + eventName + ")"); }
};

class AdsFixture : public testsupport::GameFixture {
protected:
    static constexpr const char* deviceId = "device-under-test";

    void SetUp() override {
        journal.clear();
        game::AdConstants::ResetForTests();
        game::ZuRemoteConfig::ResetForTests();
        engine::Application::OverrideDeviceUniqueIdentifier(deviceId);
    }
    void TearDown() override {
        engine::Log::SetFilter(engine::LogFilter::All);
        engine::Application::ResetForTests();
        game::AdConstants::ResetForTests();
        game::ZuRemoteConfig::ResetForTests();
    }
    template <typename T>
    T& Add(const char* objectName) {
        return engine::GameObject::Create(objectName).AddComponent<T>();
    }
};

}  // namespace adstest
