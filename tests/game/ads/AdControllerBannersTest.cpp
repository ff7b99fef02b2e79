// The controller's banners, MREC and app-open ads: placement, retries,
// network choice and the return to the foreground.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AdControllerFixture.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Screen.h"
#include "engine/sdk/AdmobSdk.h"
#include "game/ads/AdConstants.h"
#include "game/ads/ZuRemoteConfig.h"

namespace {

using adstest::AdControllerFixture;
using engine::Application;
using engine::WallClock;
using engine::sdk::MaxSdk;
using game::AdConstants;
using game::AdController;
using game::AdType;
using game::BannerAdTypes;
using game::ZuRemoteConfig;

using AdControllerBannersTest = AdControllerFixture;

// Compares the gaps between successive failures with the expected delays. Three delays need four
// times: failures at 0, 2, 6 and 14 s give 2, 4 and 8. The size check comes first because the loop
// reads one entry past the number of delays; further failures are ignored. The 0.1 s tolerance is
// two of the 0.05 s steps the callers use.
void Retries(const std::vector<double>& times, const std::vector<double>& expected, const char* what) {
    ASSERT_GE(times.size(), expected.size() + 1) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1) << what << " retry " << i + 1;
}

// The point is in density-independent units: pixels are divided by the density before the ad's
// size is taken off. At density 2 the width is 500, so x is (500 - 300) / 2 = 100. At density 1 it
// is (1000 - 300) / 2 = 350. With the banner height switched on, 78 takes the place of the 70
// offset.
TEST_F(AdControllerBannersTest, TheMrecPointIsCentredAndOffsetFromItsEdge) {
    struct Case {
        AdController::CustomMrecPos edge;
        bool bannerHeight;
        float density;
        float x, y;
    };
    engine::Screen::SetSafeArea({0, 0, 1000, 2000});
    // The component is used without running the start-up, since the point depends on the screen,
    // the density and the fields set here.
    auto& c = engine::GameObject::Create("c").AddComponent<AdController>();
    c.mrecOffset = 70;
    const Case cases[] = {
        {AdController::CustomMrecPos::Bottom, false, 2.f, 100.f, 680.f},  // (2000 - 500) / 2 - 70
        {AdController::CustomMrecPos::Top, false, 2.f, 100.f, 70.f},
        {AdController::CustomMrecPos::Top, true, 2.f, 100.f, 78.f},                 // no banner yet: 1.3 x 60
        {AdController::CustomMrecPos::Bottom, true, 2.f, 100.f, 750.f - 78.f},
        {AdController::CustomMrecPos::Bottom, false, 0.f, 350.f, 1750.f - 70.f},    // density 0 counts as 1
        {AdController::CustomMrecPos::Bottom, false, -3.f, 350.f, 1750.f - 70.f},
    };
    for (const Case& k : cases) {
        Control("sdk.ads.density", std::to_string(k.density));
        c.MrecPosition = k.edge;
        c.useBannerHeightForMrecOffset = k.bannerHeight;
        const auto p = c.CustomMrecPoint();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_NEAR(p.x, k.x, 0.01) << k.density;
        EXPECT_NEAR(p.y, k.y, 0.01) << k.density << " " << int(k.edge) << k.bannerHeight;
    }
    // The safe area goes back to the full screen, so that later tests do not inherit the 1000 x
    // 2000 one.
    engine::Screen::SetSafeArea({0, 0, float(engine::Screen::width()), float(engine::Screen::height())});
}

TEST_F(AdControllerBannersTest, AMediationBannerThatFailsReloadsAfter2_4And8Seconds) {
    Control("sdk.ads.banner.fill", "0");
    // With no load time, the gap between two failures is the retry delay alone.
    Control("sdk.ads.banner.loadDelay", "0");
    dt = 0.05f;
    Start([](AdController& a) {
        a.forceMaxAds = true;
        a.showBannerOnIntialization = true;
    });
    RunFor(2 + 4 + 8 + 1);
    Retries(TimesOf("-------- Banner ad failed to load with error code: NoFill --------"), {2, 4, 8}, "banner");
    Control("sdk.ads.banner.fill", "1");
    // The fourth retry is due 16 s after the last failure, so 17 s is enough to reach it, now with
    // an ad to fill it.
    RunFor(17);
    EXPECT_TRUE(Has("-------- Banner ad loaded --------"));
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("banner"));  // the first load result cleared showing on start
}

TEST_F(AdControllerBannersTest, ABannerShownOnStartAppearsOnceLoaded) {
    auto& c = Start([](AdController& a) {
        a.forceMaxAds = true;
        a.showBannerOnIntialization = true;
    });
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner"));
    EXPECT_TRUE(c.isBannerAdRequestedVisible);
    EXPECT_TRUE(Has("-------- Showing Banner ad --------"));
}

// These delays grow by one second each time, unlike the doubling ones of the mediation banner.
// Loading begins with the request to show, so no banner needs to be set for start-up.
TEST_F(AdControllerBannersTest, ADirectNetworkBannerRetriesAfterOneTwoThreeSeconds) {
    Control("sdk.admob.banner.fill", "0");
    Control("sdk.admob.banner.loadDelay", "0");
    dt = 0.05f;
    auto& c = Start([](AdController& a) { a.useAdmobBanner = true; });
    c.ShowBannerAd(BannerAdTypes::BANNER, "Game");
    RunFor(1 + 2 + 3 + 1);
    for (int n : {1, 2, 3})
        EXPECT_TRUE(Has(fmt::format("-------- Admob Banner - Load failed (No fill.), retrying in {}s --------", n)));
    // The lines differ in their number of seconds, so the times are gathered by the common
    // beginning of the text.
    Retries(TimesOf("-------- Admob Banner - Load failed"), {1, 2, 3}, "admob banner");
    Control("sdk.admob.banner.fill", "1");
    // Long enough for a next wait of 4 s, should the delay go on growing by one.
    RunFor(5);
    ASSERT_TRUE(c.admobBannerView);
    EXPECT_TRUE(c.admobBannerView->isVisible());
    EXPECT_TRUE(Has("-------- Admob Banner - Creating (ID: ca-app-pub-1/3, size: 320x50, pos: Bottom) --------"));
}

TEST_F(AdControllerBannersTest, TheMrecSharesTheBannerSwitch) {
    for (bool useBanner : {true, false}) {
        // A runtime of its own gives each case a fresh controller; the fixture's helpers act on
        // whichever runtime is current.
        engine::Runtime local;
        auto& c = Start([&](AdController& a) { a.useBannerAd = useBanner; });
        c.ShowBannerAd(BannerAdTypes::NATIVE, "Pause");
        RunFor(1);
        EXPECT_EQ(MaxSdk::IsAdViewVisible("mrec"), useBanner);
        // Shown as one native type and hidden as the other: both act on the same MREC view.
        c.HideBannerAd(BannerAdTypes::IDLE_NATIVE);
        Frames(1);
        EXPECT_FALSE(MaxSdk::IsAdViewVisible("mrec"));
    }
}

// Closing the ad leaves two flags set. The first resume finds them, skips the app-open ad and
// clears them, so the second resume counts as a real return.
TEST_F(AdControllerBannersTest, AResumeRightAfterAnInterstitialShowsNoAppOpenButTheNextOneDoes) {
    // Keeps an app-open ad from following the close itself, which would confuse the check of the
    // resume.
    ZuRemoteConfig::ShowAppOpenAfterInterstitial = false;
    Control("sdk.ads.pauseApp", "false");  // the test sends pause and resume itself
    auto& c = Start();
    c.ShowAd(AdType::INTERSTITIAL, "Pause_Retry_Btn_Clk", nullptr);
    Frames(2);
    CloseAd();
    EXPECT_TRUE(AdConstants::resumeFromAds && AdConstants::isFullScreenAdResuming);
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_TRUE(Has("=============> Skipping App Open (resume caused by full-screen ad) <==============="));
    EXPECT_FALSE(AdConstants::resumeFromAds || AdConstants::isFullScreenAdResuming);
    EXPECT_EQ(ShowingFormat(), "none");

    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_TRUE(Has("=============> Calling App Open On Resume <==============="));
    EXPECT_TRUE(Has("=============> ShowAppOpen → AdMob (country: US) <==============="));
    Frames(1);
    EXPECT_EQ(ShowingFormat(), "APPOPEN");
    EXPECT_EQ(Sim().fullScreen()->network, "AdMob");
}

// The simulated ad pauses the app itself; the resume its close brings is
// the ad's, so no app-open ad follows, and the next real return shows one.
TEST_F(AdControllerBannersTest, TheResumeAfterAFullScreenAdClosesShowsNoAppOpen) {
    ZuRemoteConfig::ShowAppOpenAfterInterstitial = false;
    for (AdType type : {AdType::INTERSTITIAL, AdType::REWARDED}) {
        engine::Runtime local;
        // These flags are static and outlive the runtime, so a new runtime alone would not clear
        // what the previous case left.
        AdConstants::ResetForTests();
        lines.clear();
        std::vector<bool> heard;
        // Declared after the vector it writes to and after the runtime, so the listener is
        // disconnected before either of them goes away.
        engine::ScopedConnection l = Application::pauseChanged().AddListener([&](bool p) { heard.push_back(p); });
        auto& c = Start();
        int granted = 0;
        c.ShowAd(type, "Pause_Retry_Btn_Clk", [&] { ++granted; });
        Frames(2);
        ASSERT_NE(ShowingFormat(), "none");
        RunFor(2.5f);  // past a rewarded ad's reward
        CloseAd(true);
        Frames(3);
        // Exactly one pause and one resume, both caused by the ad, since the test has sent none so
        // far.
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
        EXPECT_TRUE(Has("=============> Skipping App Open (resume caused by full-screen ad) <==============="));
        EXPECT_FALSE(Has("=============> Calling App Open On Resume <==============="));
        EXPECT_EQ(ShowingFormat(), "none");
        // The callback passed with an interstitial is not run; only the rewarded ad grants
        // something.
        EXPECT_EQ(granted, type == AdType::REWARDED ? 1 : 0);

        // The ad's own resume has used up the flags, so this pause and resume stand for a player
        // who really left and came back.
        Application::SetPaused(true);
        Application::SetPaused(false);
        Frames(1);
        EXPECT_EQ(ShowingFormat(), "APPOPEN");
    }
}

// With the remote switch on, closing an interstitial leads straight to an app-open attempt. For RU
// that goes through MAX, where the time since the last full-screen ad holds it back. For US it
// goes through AdMob, which does not apply that limit here.
TEST_F(AdControllerBannersTest, AfterAnInterstitialTheMediationAppOpenIsCappedButTheDirectOneShows) {
    struct Case {
        const char* country;
        const char* showing;
    };
    for (Case k : {Case{"RU", "none"}, Case{"US", "APPOPEN"}}) {
        engine::Runtime local;
        AdConstants::ResetForTests();
        lines.clear();
        Control("sdk.ads.country", std::string("\"") + k.country + "\"");
        auto& c = Start();
        c.ShowAd(AdType::INTERSTITIAL, "p", nullptr);
        Frames(2);
        CloseAd();
        EXPECT_TRUE(Has("-------- Checking if we should show App Open after Interstitial. "
                        "ShowAppOpenAfterInterstitial=True --------"));
        EXPECT_EQ(ShowingFormat(), k.showing) << k.country;
        EXPECT_EQ(Has("----- Not Showing App Open Ad due to Time Capping. ------"), std::string(k.country) == "RU");
    }
}

TEST_F(AdControllerBannersTest, ADirectAppOpenOlderThanFourHoursIsReplacedNotShown) {
    auto& c = Start();
    ASSERT_TRUE(c.IsAdmobAppOpenAvailable());
    const int loads = engine::sdk::AdmobAppOpenLoadRequests();
    // Moves the wall clock to 14401 s, one second past the limit, without running any game time.
    // The ad's age therefore follows the wall clock.
    WallClock::Advance(4 * 3600 + 1);
    c.ShowAppOpen("AppOpenOnResume");
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "none");
    // The refused request itself asks for one replacement, which the second request shows after a
    // second of loading.
    EXPECT_EQ(engine::sdk::AdmobAppOpenLoadRequests(), loads + 1);
    RunFor(1);
    c.ShowAppOpen("AppOpenOnResume");
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "APPOPEN");
}

TEST_F(AdControllerBannersTest, MediationAppOpenLoadsRetryAfter2_4And8Seconds) {
    // A restricted country selects the mediation app-open ad; the last check confirms that no
    // direct one was loaded alongside it.
    Control("sdk.ads.country", "\"RU\"");
    Control("sdk.ads.appopen.fill", "0");
    Control("sdk.ads.appopen.loadDelay", "0");
    dt = 0.05f;
    Start();
    RunFor(2 + 4 + 8 + 1);
    Retries(TimesOf("=============> Load Failed App Open Ads <==============="), {2, 4, 8}, "app-open");
    EXPECT_FALSE(Has("-------- Admob App Open - Loaded --------"));
}

// The test status wins over both other sources and logs no source line. Otherwise a non-empty
// remote value wins over the setting, and an empty one falls back to it.
TEST_F(AdControllerBannersTest, TheDirectAppOpenUnitComesFromTheRemoteSwitchTheSettingOrTheTestUnit) {
    struct Case {
        const char* remote;
        bool test;
        const char* loading;
        const char* source;  // nullptr: no source line
    };
    const Case cases[] = {
        {"", false, "ca-app-pub-1/2", "-------- Admob App Open - Using ad unit ID: ca-app-pub-1/2 (source: Default) --------"},
        {"ca-app-pub-9/9", false, "ca-app-pub-9/9",
         "-------- Admob App Open - Using ad unit ID: ca-app-pub-9/9 (source: Remote Config) --------"},
        {"ca-app-pub-9/9", true, "ca-app-pub-3940256099942544/9257395921", nullptr},
    };
    for (const Case& k : cases) {
        engine::Runtime local;
        AdConstants::ResetForTests();
        lines.clear();
        // Set before the start, because the first app-open load, which uses the id, happens during
        // start-up.
        ZuRemoteConfig::AdmobAppOpenAdUnitId = k.remote;
        Start([&](AdController& a) { a.admobAdStatus = k.test ? AdController::AdStatus::Test : AdController::AdStatus::Live; });
        EXPECT_TRUE(Has(std::string("-------- Admob App Open - Loading (ID: ") + k.loading + ") --------")) << k.remote;
        if (k.source)
            EXPECT_TRUE(Has(k.source));
        else
            EXPECT_TRUE(TimesOf("-------- Admob App Open - Using ad unit ID").empty());
    }
}

}  // namespace
