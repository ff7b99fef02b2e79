// The direct-network manager: its queue, the banner's fallback to the
// mediation banner, sizes, app-open retries and its banner's end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "AdControllerFixture.h"
#include "engine/sdk/AdmobSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuAdmob.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/TenjinSdkInitializer.h"

namespace {

using adstest::AdControllerFixture;
using engine::sdk::LiveAdmobBanners;
using engine::sdk::MaxSdk;
using game::AdController;
using game::ZuAdmob;
using game::ZuRemoteConfig;

using ZuAdmobTest = AdControllerFixture;

// Leaves Init to the caller, so that a test can still set the switches, the banner size or the
// simulated network before the first request is made. The component belongs to its game object,
// not to the caller.
ZuAdmob& MakeAdmob() {
    auto& z = engine::GameObject::Create("ZuAdmob").AddComponent<ZuAdmob>();
    z.bannerId = "ca-app-pub-5/5";
    z.appOpenID = "ca-app-pub-5/6";
    return z;
}

TEST_F(ZuAdmobTest, AFailingBannerFallsBackToTheMediationBannerUntilItLoads) {
    ZuRemoteConfig::use_admob_banner = true;
    Control("sdk.admob.banner.fill", "0");
    Start([](AdController& a) { a.forceMaxAds = true; });
    auto& z = MakeAdmob();
    z.Init();
    RunFor(1.5f);
    EXPECT_TRUE(Has("AdMob initialized."));
    EXPECT_TRUE(Has("AdMob Ad Load Failed"));
    EXPECT_TRUE(Has("[GMA][BANNER] Failed code=3 domain=admob.simulated msg=No fill. adapter= ri="));
    RunFor(1);
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner"));

    // The test makes no new request: the manager retries by itself within the 5 seconds. Once its
    // own banner loads, the mediation banner has to go, or both would be on screen.
    Control("sdk.admob.banner.fill", "1");
    RunFor(5);
    EXPECT_TRUE(Has("AdMob Ad Loaded"));
    EXPECT_TRUE(Has("Banner Height in pixels: 100"));
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("banner"));
    ASSERT_TRUE(z.bannerView);
    EXPECT_TRUE(z.bannerView->isVisible());

    // The gateway's hide and show go through the queue, one action per step.
    game::AdsManager::HideBanner();
    Frames(1);
    RunFor(0.2f);
    EXPECT_FALSE(z.bannerView->isVisible());
    game::AdsManager::ShowBanner();
    RunFor(0.2f);
    EXPECT_TRUE(z.bannerView->isVisible());
}

TEST_F(ZuAdmobTest, WithoutTheSwitchNoBannerIsRequestedAndShowingDoesNothing) {
    auto& z = MakeAdmob();
    z.Init();
    RunFor(1.5f);
    // No banner view exists at this point, so the call has to cope with a null one and must not
    // create it.
    z.ShowBanner();
    RunFor(0.5f);
    EXPECT_FALSE(z.bannerView);
    EXPECT_TRUE(LiveAdmobBanners().empty());
}

TEST_F(ZuAdmobTest, TheAttributionSdkFollowsEachBannerAndAppOpenAdByItsKind) {
    engine::sdk::AttributionSdk::ResetForTests();
    Control("ads.ids.TenjinKey", "k3y");
    engine::GameObject::Create("Tenjin").AddComponent<game::TenjinSdkInitializer>();
    // Both switches must be on before Init, because the banner and the app-open ad are requested
    // at start only when theirs is set.
    ZuRemoteConfig::use_admob_banner = ZuRemoteConfig::use_admob_appOpen = true;
    auto& z = MakeAdmob();
    z.bannerSize = ZuAdmob::BannerType::AnchoredBannerAutoHeight;
    Frames(1);
    z.Init();
    RunFor(1.5f);
    // Loading again with another size adds a second subscription for the same ad unit: the
    // anchored banner gave "adaptive_banner" during Init, and this one gives "banner".
    z.bannerSize = ZuAdmob::BannerType::SimpleBanner;
    z.LoadBanner();
    RunFor(0.5f);
    EXPECT_THAT(engine::sdk::AttributionSdk::GetInstance("k3y")->adUnitSubscriptions(),
                testing::UnorderedElementsAre("adaptive_banner:ca-app-pub-5/5", "app_open:ca-app-pub-5/6",
                                              "banner:ca-app-pub-5/5"));
    engine::sdk::AttributionSdk::ResetForTests();
}

TEST_F(ZuAdmobTest, TheCustomAnchoredHeightIsDensityTimesPointsRoundedHalfToEven) {
    auto& z = MakeAdmob();
    struct Case {
        double density;
        int dp;
        int px;
    };
    // The first three products end in exactly one half: 262.5 becomes 262, 7.5 becomes 8 and 4.5
    // becomes 4. Rounding halves up would give 263 and 5 for the first and third. The last case,
    // 100, needs no rounding.
    for (Case c : {Case{2.625, 100, 262}, Case{2.5, 3, 8}, Case{1.5, 3, 4}, Case{2.0, 50, 100}}) {
        Control("sdk.ads.density", std::to_string(c.density));
        EXPECT_EQ(z.GetBannerHeightDp(c.dp), c.px) << c.density << " x " << c.dp;
    }
}

TEST_F(ZuAdmobTest, AppOpenShowFailuresRetryWithDoublingDelaysThatStopGrowingAt64Seconds) {
    // The delay is 2 to the power of the retry count, in seconds, with a ceiling of 64: count 1
    // gives 2, count 3 gives 8, and count 6 is the first to reach the ceiling.
    EXPECT_EQ(ZuAdmob::AppOpenRetryDelay(1), 2.f);
    EXPECT_EQ(ZuAdmob::AppOpenRetryDelay(3), 8.f);
    EXPECT_EQ(ZuAdmob::AppOpenRetryDelay(6), 64.f);
    EXPECT_EQ(ZuAdmob::AppOpenRetryDelay(40), 64.f);  // 2^40 s would never come back

    ZuRemoteConfig::use_admob_appOpen = true;
    Control("sdk.admob.appopen.displayFail", "true");
    Control("sdk.admob.appopen.loadDelay", "0");
    auto& z = MakeAdmob();
    z.Init();
    RunFor(1);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(z.IsAppOpenAvailable()) << attempt;
        z.ShowAppOpenAd();
        RunFor(0.3f);
        EXPECT_EQ(z.appOpenRetryCount, attempt);
        // Waits out this attempt's own delay plus half a second, so 2.5, 4.5 and then 8.5 seconds.
        // The next round can then assert that an ad is available again.
        RunFor(float(1 << attempt) + 0.5f);
    }
    for (const char* line : {"  Retrying app open in 2s...", "  Retrying app open in 4s...", "  Retrying app open in 8s..."})
        EXPECT_TRUE(Has(line)) << line;
    Control("sdk.admob.appopen.displayFail", "false");
    z.ShowAppOpenAd();
    RunFor(0.3f);
    EXPECT_EQ(z.appOpenRetryCount, 0);  // it opened
}

TEST_F(ZuAdmobTest, ItsBannerLeavesTheScreenWithTheManager) {
    ZuRemoteConfig::use_admob_banner = true;
    auto& z = MakeAdmob();
    z.Init();
    RunFor(1.5f);
    ASSERT_EQ(LiveAdmobBanners().size(), 1u);
    EXPECT_TRUE(LiveAdmobBanners()[0]->isVisible());
    // The live list is kept outside the manager, so an empty list afterwards shows that the banner
    // itself is gone and not merely hidden.
    engine::Destroy(z.gameObject());
    Frames(1);
    EXPECT_TRUE(LiveAdmobBanners().empty());
}

TEST_F(ZuAdmobTest, ActionsQueuedFromAnotherThreadRunOnTheMainThreadOnePerStep) {
    auto& z = MakeAdmob();
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        // The actions hold ranOn by reference and append to it without a lock. That works only
        // because they all run on the main thread, and because the queue is drained before the
        // test returns.
        for (int i = 0; i < 3; ++i) z.EnqueueOnMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    worker.join();
    // Queued last, behind the three actions from the worker. The exception has to be caught and
    // logged by the queue, and the action removed, for the final count to be 0.
    z.EnqueueOnMainThread([] { throw std::runtime_error("queued failure"); });
    // Long enough for one action and too short for a second, which shows that the queue is not
    // emptied in one go.
    RunFor(0.06f);
    EXPECT_EQ(ranOn.size(), 1u);
    RunFor(0.5f);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn) EXPECT_EQ(id, main);
    EXPECT_TRUE(Has("queued failure"));
    EXPECT_EQ(z.queuedActions(), 0u);
}

}  // namespace
