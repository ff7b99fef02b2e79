/*
 * Checks which ad or analytics request each static gateway call turns into, by calling it and then
 * reading what the simulated networks show, what was logged and what the analytics fake wrote to
 * the journal. Tests that need a fill setting set it through Control before Start brings up the
 * controller, then advance frames or seconds, because requests made to a network take effect after
 * the call. Tests that skip Start cover the gateway with no controller present. The remote switch
 * is static, so where a route depends on it the test sets it just before the call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdControllerFixture.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuAdmob.h"
#include "support/LogCapture.h"

namespace {

using adstest::AdControllerFixture;
using adstest::FakeAnalytics;
using adstest::journal;
using game::AdsManager;
using game::ZuRemoteConfig;
using testing::ElementsAre;
using testing::IsEmpty;

using AdsManagerTest = AdControllerFixture;

TEST_F(AdsManagerTest, WithoutControllerRewardRunsInsideTheCallAndEverythingElseIsANoOp) {
    testsupport::LogCapture log;
    // The count is checked with no frame run in between, so a reward put off to a later frame
    // would fail here. The empty name shows that the grant does not depend on the placement text.
    for (const char* placement : {"Claim_Task", "", "Unlock Monkey"}) {
        int granted = 0;
        AdsManager::ShowRewardedAd(placement, [&] { ++granted; });
        EXPECT_EQ(granted, 1) << placement;
    }
    AdsManager::ShowRewardedAd("NoAction", nullptr);  // a missing action is not an error

    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
    AdsManager::ShowInterstitilAd("p", false);
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    AdsManager::ShowMrec("Pause");
    AdsManager::HideMrec();

    // ElementsAre matches the whole list, so this also proves that the rewarded, availability,
    // interstitial and banner calls above logged nothing.
    std::vector<std::string> texts;
    for (auto& l : log.lines) texts.push_back(l.text);
    EXPECT_THAT(texts, ElementsAre("<color=yellow>ShowMrec</color>", "<color=yellow>hideMrec</color>"));
}

TEST_F(AdsManagerTest, RewardedRequestIsHandedToTheControllerWhichAloneDecidesTheReward) {
    Start();
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    int granted = 0;
    AdsManager::ShowRewardedAd("Claim_Task", [&] { ++granted; });
    // Still zero after two frames: with a controller present the gateway must not run the action
    // itself, as it does without one.
    Frames(2);
    EXPECT_EQ(granted, 0);
    ASSERT_EQ(ShowingFormat(), "REWARDED");
    EXPECT_EQ(Sim().fullScreen()->placement, "Claim_Task");
    RunFor(2.2f);
    CloseAd(true);  // the controller's "reward granted" path
    EXPECT_EQ(granted, 1);
}

TEST_F(AdsManagerTest, InterstitialWithAdBreakOnlyGoesAheadWhenOneIsAvailable) {
    // With the ad break on, an empty slot stops the request in the gateway. With it off, the
    // request goes on to the controller even when nothing is loaded.
    struct Case {
        bool showAdBreak;
        bool available;
        bool reachesController;
    };
    for (Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                   Case{false, true, true}}) {
        // Each case starts its own controller in a fresh runtime. The captured lines must be
        // cleared too: the third case logs "not ready", and that line would make the fourth count
        // as having reached the controller whatever it did.
        engine::Runtime local;
        lines.clear();
        Control("sdk.ads.interstitial.fill", c.available ? "1" : "0");
        Start();
        AdsManager::ShowInterstitilAd("Intr_play_btn", c.showAdBreak);
        Frames(2);
        // A request that arrives leaves one of two traces, an ad on screen or the "not ready"
        // line. Looking for the ad alone would miss the case {false, false}, which arrives but has
        // nothing to show.
        const bool reached = ShowingFormat() == "INTER" || Has("-------- Interstitial Ad is not ready yet --------");
        EXPECT_EQ(reached, c.reachesController) << c.showAdBreak << c.available;
        EXPECT_EQ(ShowingFormat() == "INTER", c.available) << c.showAdBreak << c.available;
    }
}

// With fill at 0 the "not ready" line stands for the request. It is absent right after the routine
// starts, there after one frame, and still there just once after three more, so the routine asks a
// single time.
TEST_F(AdsManagerTest, DelayedInterstitialAsksOneFrameLaterEvenWhenNothingIsLoaded) {
    Control("sdk.ads.interstitial.fill", "0");
    Start();
    auto& manager = Add<AdsManager>("AdsManager");
    manager.StartRoutine(AdsManager::ShowInterstitialAd("Timer"));
    EXPECT_FALSE(Has("-------- Interstitial Ad is not ready yet --------"));
    Frames(1);
    EXPECT_EQ(Count("-------- Interstitial Ad is not ready yet --------"), 1);
    Frames(3);
    EXPECT_EQ(Count("-------- Interstitial Ad is not ready yet --------"), 1);
}

TEST_F(AdsManagerTest, BannerRoutingFollowsTheRemoteSwitch) {
    struct Case {
        bool useAdmobBanner;
        bool admob;
        bool controller;
        const char* shows;  // "MAX", "AdMob" or "none"
    };
    const std::vector<Case> cases = {
        {false, true, true, "MAX"},
        {false, true, false, "none"},
        {true, true, true, "AdMob"},
        // The mediation banner is no fallback: with the switch on and no direct network, no banner.
        {true, false, true, "none"},
    };
    for (const Case& c : cases) {
        engine::Runtime local;
        game::ZuAdmob* admob = nullptr;
        if (c.admob) {
            admob = &Add<game::ZuAdmob>("ZuAdmob");
            admob->bannerId = "ca-app-pub-5/5";
            ZuRemoteConfig::use_admob_banner = true;  // so its banner is requested at start
            admob->Init();
        }
        if (c.controller) Start([](game::AdController& a) { a.forceMaxAds = true; });
        RunFor(1.5f);
        if (admob && admob->bannerView) admob->bannerView->Hide();  // only the routed request shows it
        // Set only after both networks have started, so the routing alone is tested: in the first
        // two cases a direct banner has been requested, yet it must stay hidden.
        ZuRemoteConfig::use_admob_banner = c.useAdmobBanner;
        AdsManager::ShowBanner();
        RunFor(1);
        const bool max = engine::sdk::MaxSdk::IsAdViewVisible("banner");
        const bool direct = admob && admob->bannerView && admob->bannerView->isVisible();
        // MAX is tested first, so a direct banner showing at the same time would go unnoticed
        // here; the check after this one rules that out.
        EXPECT_EQ(max ? "MAX" : direct ? "AdMob" : "none", std::string(c.shows))
            << c.useAdmobBanner << c.admob << c.controller;
        EXPECT_FALSE(max && direct);
    }
}

TEST_F(AdsManagerTest, HideBannerAsksBothNetworksWhateverTheSwitch) {
    // The switch has to be on during Init, since that is when the direct banner is requested; the
    // loop then only shows and hides it.
    ZuRemoteConfig::use_admob_banner = true;
    auto& admob = Add<game::ZuAdmob>("ZuAdmob");
    admob.bannerId = "ca-app-pub-5/5";
    admob.Init();
    Start([](game::AdController& a) { a.forceMaxAds = true; });
    for (bool useAdmob : {false, true}) {
        // Both rounds bring the two banners up under the same switch value. The value under test
        // is set just before HideBanner, so it can affect nothing but the hiding.
        ZuRemoteConfig::use_admob_banner = false;
        AdsManager::ShowMaxBanner();
        admob.ShowBanner();
        RunFor(1);
        ASSERT_TRUE(engine::sdk::MaxSdk::IsAdViewVisible("banner"));
        ASSERT_TRUE(admob.bannerView && admob.bannerView->isVisible());
        ZuRemoteConfig::use_admob_banner = useAdmob;
        AdsManager::HideBanner();
        // The direct network's hide goes through its action queue, so it needs some time to run
        // before visibility is read.
        RunFor(0.2f);
        EXPECT_FALSE(engine::sdk::MaxSdk::IsAdViewVisible("banner")) << useAdmob;
        EXPECT_FALSE(admob.bannerView->isVisible()) << useAdmob;
    }
}

TEST_F(AdsManagerTest, MrecGoesToTheControllerAsTheNativeBannerAfterItsLogLine) {
    Start();
    AdsManager::ShowMrec("LevelComplete");
    EXPECT_TRUE(Has("<color=yellow>ShowMrec</color>"));
    EXPECT_TRUE(Has("$$Tag: Showing MRec "));
    RunFor(1);
    EXPECT_TRUE(engine::sdk::MaxSdk::IsAdViewVisible("mrec"));
    AdsManager::HideMrec();
    EXPECT_TRUE(Has("<color=yellow>hideMrec</color>"));
    Frames(1);
    EXPECT_FALSE(engine::sdk::MaxSdk::IsAdViewVisible("mrec"));
}

TEST_F(AdsManagerTest, FirebaseEventsLoseTheirSpaces) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    AdsManager::SendFirebaseEevents(" Level 1  Started ");
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Level1Started)"));
}

TEST_F(AdsManagerTest, FirebaseEventsWithoutAnalyticsOnlyLog) {
    testsupport::LogCapture log;
    AdsManager::SendFirebaseEevents("Level 1 Started");
    // The size is asserted before the lines are indexed. The error comes first, and the event name
    // is still logged after it with its spaces removed, so a missing manager does not end the call
    // early.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(
        log.lines[0].text,
        "ZuAnalysisManager instance is null. Make sure the instance is initialized before accessing it.");
    EXPECT_EQ(log.lines[1].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines[1].text, "Zu_Level1Started");
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(AdsManagerTest, EveryManagerSurvivesSceneChangesButTheFirstStaysTheInstance) {
    auto& first = Add<AdsManager>("AdsManager");
    EXPECT_EQ(AdsManager::instance, &first);

    rt.LoadSceneNow("MainMenu", [](engine::Scene&) {
        engine::GameObject::Create("AdsManager2").AddComponent<AdsManager>();
    });
    // The second manager was created inside MainMenu, so this load would take it away unless it
    // had been kept across scenes. Finding two managers afterwards shows that a duplicate is
    // neither destroyed nor made the instance.
    rt.LoadSceneNow("GameScene", nullptr);
    rt.RunFrames(2);

    EXPECT_EQ(AdsManager::instance, &first);
    auto managers = engine::FindObjectsOfType<AdsManager>();
    EXPECT_EQ(managers.size(), 2u);
}

}  // namespace
