#pragma once
// The real ad controller on the simulated SDKs, stepped on the virtual
// clock: ad unit ids are set, full-screen ads stay up until the test closes
// them, and every log line (the controller restricts the log when created)
// is kept with the game time it was written at.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/core/Settings.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/WallClock.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdController.h"

namespace adstest {

class AdControllerFixture : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        savedAds = engine::Settings::GetJson("ads");
        savedSdk = engine::Settings::GetJson("sdk");
        engine::Settings::SetJson("ads", {{"ids",
                                           {{"InterstitialAdUnitId", "inter"},
                                            {"RewardedAdUnitId", "rewarded"},
                                            {"BannerAdUnitId", "banner"},
                                            {"MRECBannerAdUnitId", "mrec"},
                                            {"AppOpenAdUnitId_MAX", "appopen"},
                                            {"AdmobAppOpenAdUnitId", "ca-app-pub-1/2"},
                                            {"AdmobBannerAdUnitId", "ca-app-pub-1/3"}}}});
        engine::Settings::SetJson("sdk", {{"ads", {{"autoClose", 0}, {"country", "US"}}}});
        engine::WallClock::ResetForTests();
        engine::NativeAlert::Clear();
        game::AdController::gaveRewardAction = nullptr;
        timed = engine::Log::Subscribe([this](engine::LogLevel, const std::string& t) {
            lines.push_back({t, engine::Runtime::Current().clock.time});
        });
    }
    void TearDown() override {
        timed.Disconnect();
        engine::Settings::SetJson("ads", savedAds.value_or(nullptr));
        engine::Settings::SetJson("sdk", savedSdk.value_or(nullptr));
        engine::WallClock::ResetForTests();
        engine::NativeAlert::Clear();
        game::AdController::gaveRewardAction = nullptr;
        AdsFixture::TearDown();
    }

    // On the current runtime, so a test may run cases in runtimes of their own.
    void Frames(int n) { engine::Runtime::Current().RunFrames(n, dt); }
    void RunFor(float seconds) { engine::Runtime::Current().RunFor(seconds, dt); }

    static void Control(const std::string& key, const std::string& value) { engine::Settings::Set(key, value); }

    // Creates the controller (tunables set by `tune` before it starts), starts
    // it and runs until the SDK is up and the first loads are answered.
    template <typename Tune>
    game::AdController& Start(Tune tune, float settle = 3.f) {
        auto& c = engine::GameObject::Create("Services").AddComponent<game::AdController>();
        engine::Log::SetFilter(engine::LogFilter::All);
        tune(c);
        c.StartAdController();
        RunFor(settle);
        return c;
    }
    game::AdController& Start() {
        return Start([](game::AdController&) {});
    }

    engine::sdk::AdSimulation& Sim() { return engine::sdk::AdSimulation::Get(); }
    std::string ShowingFormat() {
        auto* ad = Sim().fullScreen();
        return ad ? ad->format : "none";
    }
    // Closes the ad on screen and lets the closed event and the resume arrive.
    void CloseAd(std::optional<bool> reward = std::nullopt) {
        ASSERT_EQ(Sim().CloseFullScreen(reward), "");
        Frames(3);
    }

    int Count(const std::string& text) const {
        return int(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.text == text; }));
    }
    bool Has(const std::string& text) const { return Count(text) > 0; }
    // Index of the first line with this text, or -1.
    int IndexOf(const std::string& text) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return int(i);
        return -1;
    }
    // Game times of every line that starts with the text.
    std::vector<double> TimesOf(const std::string& prefix) const {
        std::vector<double> out;
        for (auto& l : lines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.time);
        return out;
    }

    struct TimedLine {
        std::string text;
        double time;
    };
    std::vector<TimedLine> lines;
    engine::Connection timed;
    std::optional<nlohmann::json> savedAds, savedSdk;
};

}  // namespace adstest
