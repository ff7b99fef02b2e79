// The mediation controller's start-up, full-screen ads, capping, retries and
// rewards, on the simulated SDKs and the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AdControllerFixture.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuRemoteConfig.h"

namespace {

using adstest::AdControllerFixture;
using engine::Prefs;
using engine::WallClock;
using engine::sdk::MaxSdk;
using game::AdConstants;
using game::AdController;
using game::AdType;

using AdControllerTest = AdControllerFixture;

// The order is read from the positions of log lines. On a first launch the region line comes
// before the app-open set-up; on later ones the sequence is rewarded, app-open, region. The stored
// "AppOpenSplash" value tells the two apart, and start-up leaves it at 1 in both cases.
TEST_F(AdControllerTest, AppOpenIsSetUpAfterTheRegionChoiceOnTheFirstLaunchOnlyAndBeforeItLater) {
    for (bool firstLaunch : {true, false}) {
        engine::Runtime local;
        lines.clear();
        if (firstLaunch)
            Prefs::DeleteKey("AppOpenSplash");
        else
            Prefs::SetInt("AppOpenSplash", 1);
        Start();
        // A missing line gives -1, which would pass as "earlier" in the comparisons below, so the
        // positions are first checked to be 0 or more.
        const int region = IndexOf(
            "[AdController] InitializeAdsByRegion | Country: US | Restricted: False | ForceMAX: False => Using: AdMob");
        const int appOpen = IndexOf("-------- Initializing App Open Ad --------");
        const int rewarded = IndexOf("-------- Initializing Rewarded Ad --------");
        ASSERT_GE(region, 0);
        ASSERT_GE(appOpen, 0);
        if (firstLaunch)
            EXPECT_GT(appOpen, region);
        else
            EXPECT_TRUE(rewarded < appOpen && appOpen < region) << rewarded << " " << appOpen << " " << region;
        EXPECT_EQ(Prefs::GetInt("AppOpenSplash", 0), 1);
        EXPECT_TRUE(AdConstants::isMaxSdkReady);
    }
}

TEST_F(AdControllerTest, CreationCountsTheSessionAndASecondControllerGoes) {
    auto& first = Start();
    EXPECT_TRUE(MaxSdk::hasUserConsent());
    // Held through a Ref because the object is about to be destroyed: the Ref then tests false,
    // where a plain reference would dangle.
    engine::Ref<AdController> second = &engine::GameObject::Create("Other").AddComponent<AdController>();
    // The duplicate is gone after one frame, while the static instance still points to the first
    // controller.
    Frames(1);
    EXPECT_EQ(AdController::instance.get(), &first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Prefs::GetInt("GameSession"), 2);  // the duplicate counts too
    EXPECT_TRUE(Has("MAX SDK Initialized | Country: US"));
}

// A restricted country or the force switch is enough to choose MAX; DE shows the switch doing so
// on its own. An unknown country counts as unrestricted and gets AdMob. The country is logged in
// the case it came in, so "ru" and "RU" expect different lines.
TEST_F(AdControllerTest, TheCountryDecidesTheBannerAndAppOpenNetwork) {
    struct Case {
        const char* country;
        bool forceMax;
        const char* line;
        bool admob;
    };
    const Case cases[] = {
        {"US", false, "Country: US | Restricted: False | ForceMAX: False => Using: AdMob", true},
        {"RU", false, "Country: RU | Restricted: True | ForceMAX: False => Using: MAX", false},
        {"ru", false, "Country: ru | Restricted: True | ForceMAX: False => Using: MAX", false},
        {"by", false, "Country: by | Restricted: True | ForceMAX: False => Using: MAX", false},
        {"BY", false, "Country: BY | Restricted: True | ForceMAX: False => Using: MAX", false},
        {"", false, "Country: Unknown | Restricted: False | ForceMAX: False => Using: AdMob", true},
        {"DE", true, "Country: DE | Restricted: False | ForceMAX: True => Using: MAX", false},
    };
    for (const Case& c : cases) {
        engine::Runtime local;
        // Clears the static country and flags of the previous case, which a new runtime does not
        // touch.
        AdConstants::ResetForTests();
        lines.clear();
        Control("sdk.ads.country", std::string("\"") + c.country + "\"");
        Start([&](AdController& a) { a.forceMaxAds = c.forceMax; });
        EXPECT_TRUE(Has(std::string("[AdController] InitializeAdsByRegion | ") + c.line)) << c.country;
        EXPECT_EQ(Has("-------- Admob App Open - Admob SDK Initialized --------"), c.admob) << c.country;
        // Outside the direct network the mediation banner is set up even so.
        EXPECT_EQ(Has("-------- Initializing Banner ad --------"), true) << c.country;
    }
}

TEST_F(AdControllerTest, FailedLoadsRetryAfterDoublingDelaysCappedAt64Seconds) {
    for (const char* unit : {"interstitial", "rewarded"}) {
        engine::Runtime local;
        lines.clear();
        Control(std::string("sdk.ads.") + unit + ".fill", "0");
        Control("sdk.ads.loadDelay", "0");
        dt = 0.05f;
        Start();
        // The seven delays add up to 190 s and one more second leaves room for the last failure.
        // Eight failures give the seven gaps compared below, the last two both 64.
        RunFor(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
        // The name is turned into a string first, so that the text is compared and not the
        // pointer. The messages are the beginnings of longer lines, which is why they are matched
        // by prefix.
        const auto fails = TimesOf(std::string(unit) == std::string("interstitial")
                                       ? "-------- Interstitial failed to load with error code: NoFill"
                                       : "-------- Rewarded ad failed to load with error code: NoFill");
        ASSERT_GE(fails.size(), 8u) << unit;
        const double expected[] = {2, 4, 8, 16, 32, 64, 64};
        for (size_t i = 0; i < 7; ++i)
            EXPECT_NEAR(fails[i + 1] - fails[i], expected[i], 0.15) << unit << " retry " << i + 1;
        // One success resets the count.
        Control(std::string("sdk.ads.") + unit + ".fill", "1");
        // No wait is longer than 64 s, so one retry surely falls within these 65 s and finds an
        // ad.
        RunFor(65);
        Control(std::string("sdk.ads.") + unit + ".fill", "0");
        if (std::string(unit) == "interstitial") {
            auto& c = *AdController::instance;
            EXPECT_EQ(c.interstitialRetryAttempt, 0);
        }
    }
}

// Earning the reward and granting it are separate steps: the action stays stored while the ad is
// on screen and runs at the close, provided the reward was received. A skipped ad raises the
// cancel event instead.
TEST_F(AdControllerTest, ARewardRunsOnceWhenClosedAfterItAndNeverWhenSkipped) {
    struct Case {
        bool watched;
        const char* line;
        int granted;
    };
    for (Case c : {Case{true, "-------- Gave Reward --------", 1}, Case{false, "-------- Reward Skipped --------", 0}}) {
        engine::Runtime local;
        lines.clear();
        int cancelled = 0;
        // The event is static and the listener refers to a local counter, so the connection has to
        // be cut before this pass ends.
        auto conn = AdController::cancelRewardedAdMethod.AddListener([&] { ++cancelled; });
        auto& controller = Start();
        int granted = 0;
        ASSERT_TRUE(controller.IsRewardedAdAvailable());
        game::AdsManager::ShowRewardedAd("Claim_Task", [&] { ++granted; });
        Frames(2);
        ASSERT_EQ(ShowingFormat(), "REWARDED");
        // Showing the ad must not grant anything yet.
        EXPECT_EQ(granted, 0);
        if (c.watched) RunFor(2.5f);  // the reward comes after 2 s on screen
        CloseAd(c.watched);
        EXPECT_EQ(granted, c.granted) << c.line;
        EXPECT_TRUE(Has(c.line));
        EXPECT_EQ(cancelled, c.watched ? 0 : 1);
        EXPECT_EQ(Has("-------- Rewarded ad received reward --------"), c.watched);

        // A granted action is gone once it ran; a skipped one stays stored. So
        // another rewarded ad shown straight through the SDK (as a test panel
        // may) and watched grants the skipped claim, and never one twice.
        RunFor(3);
        ASSERT_TRUE(MaxSdk::IsRewardedAdReady("rewarded"));
        MaxSdk::ShowRewardedAd("rewarded", "direct");
        Frames(2);
        RunFor(2.5f);
        CloseAd(true);
        // Both passes end at 1 by different routes: the watched claim ran at the first close and
        // is not repeated, while the skipped one went from 0 to 1 just now.
        EXPECT_EQ(granted, 1) << "second close";
        conn.Disconnect();
    }
}

// There is a single stored action, so the second request overwrites the first even though neither
// ad could be shown. The alerts, in contrast, queue up, one per request.
TEST_F(AdControllerTest, TwoRewardedRequestsWithNothingReadyAlertTwiceAndKeepOnlyTheLastAction) {
    Control("sdk.ads.rewarded.fill", "0");
    int noAd = 0;
    auto conn = AdController::noRewardedVideoMethod.AddListener([&] { ++noAd; });
    Start();
    int first = 0, second = 0;
    game::AdsManager::ShowRewardedAd("a", [&] { ++first; });
    game::AdsManager::ShowRewardedAd("b", [&] { ++second; });
    EXPECT_EQ(engine::NativeAlert::pendingCount(), 2);
    ASSERT_NE(engine::NativeAlert::Pending(), nullptr);
    EXPECT_EQ(engine::NativeAlert::Pending()->title, "Try Later");
    EXPECT_EQ(engine::NativeAlert::Pending()->message, "Ad is Not Available right now.");
    EXPECT_EQ(noAd, 2);
    EXPECT_EQ(Count("-------- Rewarded Ad is not ready yet --------"), 2);
    ASSERT_TRUE(AdController::gaveRewardAction);
    // Run by hand to find out which of the two actions was kept: the second counter moves and the
    // first stays at 0.
    AdController::gaveRewardAction();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    conn.Disconnect();
}

// The waiting time starts at the close of a rewarded ad as well as of an interstitial. A request
// about 1.5 s after the close is refused and one after about 10.5 s goes through, so the limit
// lies between the two.
TEST_F(AdControllerTest, NoInterstitialWithinTheCappingTimeAfterAnyFullScreenAdClosed) {
    // Otherwise an app-open ad could follow the first interstitial and be on screen when the
    // checks expect none.
    game::ZuRemoteConfig::ShowAppOpenAfterInterstitial = false;
    for (AdType closedFirst : {AdType::INTERSTITIAL, AdType::REWARDED}) {
        engine::Runtime local;
        lines.clear();
        auto& controller = Start();
        controller.ShowAd(closedFirst, "first", [] {});
        Frames(2);
        ASSERT_NE(ShowingFormat(), "none");
        CloseAd();
        RunFor(1.5f);  // the next interstitial is loaded again
        // Makes sure an ad is ready, so that the refusal below is due to the time limit and not to
        // an empty slot.
        ASSERT_TRUE(controller.IsInterstitialAdAvailable());
        controller.ShowAd(AdType::INTERSTITIAL, "within", nullptr);
        Frames(2);
        EXPECT_EQ(ShowingFormat(), "none");
        EXPECT_TRUE(Has("--------Not Showing Inter Due To Time Capping.--------"));
        // Only the wall clock moves, which shows that the limit is measured on it and not in game
        // time.
        WallClock::Advance(9);  // 10.5 s after the close
        controller.ShowAd(AdType::INTERSTITIAL, "after", nullptr);
        Frames(2);
        EXPECT_EQ(ShowingFormat(), "INTER");
        CloseAd();
    }
}

TEST_F(AdControllerTest, WithAdsRemovedOnlyRewardedAdsStay) {
    // Stored before the start, since start-up is where the interstitial set-up is left out.
    Prefs::SetInt("ADS_KEY", 0);
    auto& controller = Start();
    EXPECT_FALSE(controller.IsInterstitialAdAvailable());
    EXPECT_FALSE(Has("-------- Initializing interstitial Ad --------"));
    EXPECT_TRUE(controller.IsRewardedAdAvailable());
    controller.ShowAd(AdType::INTERSTITIAL, "p", nullptr);
    controller.ShowBannerAd(game::BannerAdTypes::BANNER, "p");
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "none");
    // The refused request must not set off a load either; ads that cannot be shown are not
    // fetched.
    EXPECT_EQ(MaxSdk::loadRequests("inter"), 0);
    int granted = 0;
    controller.ShowAd(AdType::REWARDED, "p", [&] { ++granted; });
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "REWARDED");
    RunFor(2.5f);
    CloseAd(true);
    EXPECT_EQ(granted, 1);
}

TEST_F(AdControllerTest, AnInterstitialRequestWithNothingLoadedLogsAndLoads) {
    // Far longer than the start-up run, so the first load is still under way when the requests
    // come.
    Control("sdk.ads.interstitial.loadDelay", "30");
    auto& controller = Start();
    // Taken after the start, so the load already requested there is part of the count.
    const int before = MaxSdk::loadRequests("inter");
    // With the ad break only an available interstitial goes ahead: no load is asked for.
    game::AdsManager::ShowInterstitilAd("Pause_Retry_Btn_Clk", true);
    EXPECT_FALSE(Has("-------- Interstitial Ad is not ready yet --------"));
    game::AdsManager::ShowInterstitilAd("Pause_Retry_Btn_Clk", false);
    EXPECT_TRUE(Has("-------- Interstitial Ad is not ready yet --------"));
    // A load is already in flight, so none is added.
    EXPECT_EQ(MaxSdk::loadRequests("inter"), before);
    EXPECT_TRUE(controller.isInterstitialAdisbeingLoaded);
}

// The banner is hidden while the interstitial is up and returns without a new request to show it.
// The sound event comes once with off and once with on, in that order.
TEST_F(AdControllerTest, AFullScreenAdSilencesTheGameAndHidesTheBannerUntilItCloses) {
    std::vector<bool> sound;
    auto conn = AdController::updateGameSoundMethod.AddListener([&](bool on) { sound.push_back(on); });
    // Forcing MAX makes the banner a mediation view, the kind whose visibility is checked here.
    auto& controller = Start([](AdController& a) { a.forceMaxAds = true; });
    controller.ShowBannerAd(game::BannerAdTypes::BANNER, "Game");
    RunFor(1);
    ASSERT_TRUE(MaxSdk::IsAdViewVisible("banner"));
    controller.ShowAd(AdType::INTERSTITIAL, "Pause_Retry_Btn_Clk", nullptr);
    Frames(2);
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("banner"));
    EXPECT_TRUE(engine::Application::isPaused());
    CloseAd();
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner"));
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_THAT(sound, testing::ElementsAre(false, true));
    EXPECT_TRUE(Has("-------- Game Sound => OFF --------"));
    conn.Disconnect();
}

// A failed display has no close to tidy up after it, so the failure itself must do the work.
TEST_F(AdControllerTest, ADisplayFailureRestoresTheGameAndOffersTryLater) {
    Control("sdk.ads.displayFail", "true");
    auto& controller = Start();
    controller.ShowAd(AdType::REWARDED, "Claim", [] {});
    Frames(3);
    EXPECT_TRUE(Has("-------- Rewarded ad failed to display with error code: AdLoadFailed --------"));
    // If these flags stayed set, the next real return to the game would be taken for the end of an
    // ad and its app-open ad skipped.
    EXPECT_FALSE(AdConstants::resumeFromAds);
    EXPECT_FALSE(AdConstants::isFullScreenAdResuming);
    ASSERT_NE(engine::NativeAlert::Pending(), nullptr);
    EXPECT_EQ(engine::NativeAlert::Pending()->title, "Try Later");
}

}  // namespace
