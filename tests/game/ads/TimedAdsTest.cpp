// The timed interstitial, the native-ad exit handler, the test panels and
// the single-instance managers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdControllerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/sdk/InWorldNativeAd.h"
#include "engine/ui/Text.h"
#include "game/ads/AdTestUI.h"
#include "game/ads/NativeAdExitHandler.h"
#include "game/ads/SingletonAdManagers.h"
#include "game/ads/TestingAds.h"
#include "game/ads/TimerAdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"

namespace {

using adstest::AdControllerFixture;
using engine::GameObject;
using game::TimerAdController;
using game::ZuRemoteConfig;

// Adds the timed ad's scene to the controller fixture. Tests set Inter_timer_ad before they call
// Timer(), and use pause and counter only after it.
class TimedAdsTest : public AdControllerFixture {
protected:
    // The timed ad's scene: analytics and controller, a pause panel and the countdown.
    TimerAdController& Timer() {
        GameObject::Create("analytics").AddComponent<game::ZuAnalysisManager>();
        pause = &GameObject::Create("pausePanel");
        pause->SetActive(false);
        counter = &GameObject::Create("adCounter");
        // Starts hidden, so a counter found active later was shown by the timer.
        counter->SetActive(false);
        // No frame runs between adding the component and filling in its fields, so its first
        // update already sees the counter and the panel.
        auto& t = GameObject::Create("TimerAdController").AddComponent<TimerAdController>();
        t.adCounter = counter;
        t.panels = {pause};
        return t;
    }
    // Both stay null until Timer() has run. They only point at the scene's objects and do not own
    // them.
    GameObject* pause = nullptr;
    GameObject* counter = nullptr;
};

TEST_F(TimedAdsTest, TheCountdownShowsEveryPeriodAndWaitsForAnOpenPanel) {
    ZuRemoteConfig::Inter_timer_ad = 10;
    Start();
    auto& timer = Timer();
    RunFor(10.5f);
    EXPECT_TRUE(counter->activeSelf());
    EXPECT_TRUE(Has("[InGameTimerAd] Countdown complete. Showing interstitial ad."));
    // This scene has no countdown component on the counter, so the test makes the call that would
    // end the countdown.
    timer.ShowAd();
    Frames(2);
    EXPECT_FALSE(counter->activeSelf());
    EXPECT_EQ(ShowingFormat(), "INTER");
    CloseAd();
    // The app-open ad after it holds the game (and the countdown) until closed.
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "APPOPEN");
    CloseAd();

    // A panel open when the next period ends holds the countdown back until it closes.
    lines.clear();
    // The 14 seconds are longer than the 10-second period, so without the open panel the counter
    // would have come up by the check.
    pause->SetActive(true);
    RunFor(14);
    EXPECT_FALSE(counter->activeSelf());
    pause->SetActive(false);
    RunFor(12);
    EXPECT_TRUE(counter->activeSelf());
}

TEST_F(TimedAdsTest, WithoutALoadedInterstitialTheNextTryIsOnePeriodLater) {
    ZuRemoteConfig::Inter_timer_ad = 10;
    Control("sdk.ads.interstitial.fill", "0");
    Start();
    Timer();
    RunFor(10.5f);
    EXPECT_EQ(Count("[InGameTimerAd] Ad not available or conditions not met."), 1);
    // The tries lie slightly more than one period apart. The first has happened by 10.5 s, there
    // is still only one at 20.5 s, and the second has come by 22 s.
    RunFor(10);
    EXPECT_EQ(Count("[InGameTimerAd] Ad not available or conditions not met."), 1);
    RunFor(1.5f);
    EXPECT_EQ(Count("[InGameTimerAd] Ad not available or conditions not met."), 2);
    EXPECT_FALSE(counter->activeSelf());
}

TEST_F(TimedAdsTest, APeriodOfZeroNeverCountsDown) {
    ZuRemoteConfig::Inter_timer_ad = 0;
    Start();
    Timer();
    RunFor(130);
    EXPECT_FALSE(counter->activeSelf());
    // The missing line shows that no try was made at all, rather than one that failed for want of
    // an ad.
    EXPECT_FALSE(Has("[InGameTimerAd] Ad not available or conditions not met."));
}

TEST_F(TimedAdsTest, TheCountdownLabelCountsThenAsksForTheAd) {
    ZuRemoteConfig::Inter_timer_ad = 5;
    Start();
    Timer();
    auto& text = GameObject::Create("label").AddComponent<engine::Text>();
    // The counter is still inactive here, so the label is in place before the countdown first
    // becomes active.
    counter->AddComponent<game::TimerAdCountdown>().label = &text;
    RunFor(5.2f);
    ASSERT_TRUE(counter->activeSelf());
    EXPECT_EQ(text.text, "Ad in 3");
    RunFor(3);
    EXPECT_FALSE(counter->activeSelf());
    Frames(2);
    // The test never calls ShowAd itself, so this interstitial was asked for by the countdown when
    // it ran out.
    EXPECT_EQ(ShowingFormat(), "INTER");
}

TEST_F(TimedAdsTest, LeavingTheNativeAdRearmsIt15SecondsAfterEachExit) {
    auto& board = GameObject::Create("nativeAd");
    auto& ad = board.AddComponent<engine::sdk::InWorldNativeAd>();
    auto& exit = board.AddComponent<game::NativeAdExitHandler>();
    auto& player = GameObject::Create("player");
    player.tag = "Player";
    auto& body = player.AddComponent<engine::BoxCollider>();

    ad.OnTriggerEnter(body);
    RunFor(1);
    EXPECT_EQ(ad.impressions(), 1);
    EXPECT_TRUE(Has("Ad impression event received!"));
    ad.OnTriggerEnter(body);
    RunFor(1);
    EXPECT_EQ(ad.impressions(), 1);  // not re-armed yet

    // Each exit runs its own 15-second delay. Counting from this one, the second exit comes at 5
    // s; by 15.2 s the first reset has been logged and by 20.2 s the second. A later exit
    // therefore neither cancels nor restarts the earlier delay.
    exit.OnTriggerExit(body);
    RunFor(5);
    exit.OnTriggerExit(body);
    RunFor(10.2f);
    EXPECT_EQ(Count("ResetTriggerByColliderAdFetchCondition"), 1);
    EXPECT_TRUE(ad.armed());
    RunFor(5);
    EXPECT_EQ(Count("ResetTriggerByColliderAdFetchCondition"), 2);
}

TEST_F(TimedAdsTest, TheTestPanelShowsOnceTheSdkIsUpAndTogglesItsLabels) {
    auto& go = GameObject::Create("AdTestCanvas");
    auto& panel = GameObject::Create("buttonsPanel");
    auto& ui = go.AddComponent<game::AdTestUI>();
    ui.buttonsPanel = &panel;
    auto& bannerBtn = GameObject::Create("bannerToggleButton").AddComponent<engine::Button>();
    auto& bannerLabel = GameObject::Create("label").AddComponent<engine::Text>();
    ui.bannerToggleButton = &bannerBtn;
    ui.bannerButtonLabel = &bannerLabel;
    Frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(bannerLabel.text, "Show Banner");
    bannerBtn.Click();  // without a controller the label still flips
    EXPECT_EQ(bannerLabel.text, "Hide Banner");
    // The second click brings the toggle back to "Show Banner", so the click made after Start asks
    // for the banner to be shown, not hidden.
    bannerBtn.Click();
    Start([](game::AdController& a) { a.forceMaxAds = true; });
    EXPECT_TRUE(panel.activeSelf());
    bannerBtn.Click();
    RunFor(1);
    EXPECT_TRUE(engine::sdk::MaxSdk::IsAdViewVisible("banner"));
}

TEST_F(TimedAdsTest, TheLogPanelShowsTheLatestLineAndNeverFeedsOnItsOwnLines) {
    auto& go = GameObject::Create("TestingAds");
    auto& testing = go.AddComponent<game::TestingAds>();
    engine::Log::Info("first line");
    // No label: the panel warns once for the line and ignores its own warning.
    EXPECT_EQ(Count("[TestingAds] debugText is not set; the log line is not shown"), 1);
    auto& text = GameObject::Create("debugText").AddComponent<engine::Text>();
    testing.debugText = &text;
    engine::Log::Info("second line");
    EXPECT_EQ(text.text, "\nsecond line");
    // An inactive panel must stop taking log lines, so the text keeps the second line after the
    // third is logged.
    go.SetActive(false);
    engine::Log::Info("third line");
    EXPECT_EQ(text.text, "\nsecond line");
}

TEST_F(TimedAdsTest, ASingletonIsFoundOrMadeOnceAndADuplicateGoes) {
    // No manager exists yet, so this call creates one, on an object named after its type.
    auto first = game::IdleMrecManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name, "IdleMrecManager");
    EXPECT_EQ(game::IdleMrecManager::Instance().get(), first.get());
    // The handle is held as a Ref so that it can be tested after the duplicate is destroyed; it
    // then reads as empty, where a plain reference would dangle.
    engine::Ref<game::IdleMrecManager> dup = &GameObject::Create("dup").AddComponent<game::IdleMrecManager>();
    Frames(1);
    EXPECT_FALSE(dup);
    EXPECT_EQ(game::IdleMrecManager::Instance().get(), first.get());
    // A different manager type is its own instance.
    EXPECT_NE(static_cast<void*>(game::LowIntersititialManager::Instance().get()), static_cast<void*>(first.get()));
}

}  // namespace
