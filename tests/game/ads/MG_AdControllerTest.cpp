/*
 * Checks that a scene component passes its show, hide, rate, analytics and interstitial calls on
 * to the services that exist, and stays silent when they do not. Banner and MREC visibility is
 * read from the mediation SDK, review launches from a static counter and events from the journal.
 * The component's static handle follows enabling, so the last one enabled is the one it points to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdControllerFixture.h"
#include "engine/platform/StoreReview.h"
#include "game/ads/MG_AdController.h"
#include "support/LogCapture.h"

namespace {

using adstest::AdControllerFixture;
using adstest::FakeAnalytics;
using engine::sdk::MaxSdk;
using adstest::journal;
using game::MG_AdController;
using testing::ElementsAre;
using testing::IsEmpty;

using MG_AdControllerTest = AdControllerFixture;

TEST_F(MG_AdControllerTest, HideAdsKeepsTheBannerAndHidesOnlyTheMrec) {
    Start([](game::AdController& a) { a.forceMaxAds = true; });
    auto& shell = Add<MG_AdController>("MG_AdController");

    shell.ShowAds("Pause");
    RunFor(1);
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner"));
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("mrec"));
    shell.HideAds();
    RunFor(1);
    EXPECT_TRUE(MaxSdk::IsAdViewVisible("banner"));
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("mrec"));
}

TEST_F(MG_AdControllerTest, WithoutControllerTheShellAsksNothingAndLogsNothing) {
    auto& shell = Add<MG_AdController>("MG_AdController");
    // Capture starts after the component is created, so the empty log speaks for the five calls
    // alone.
    testsupport::LogCapture log;
    shell.ShowAds("Pause");
    shell.HideAds();
    shell.ShowRateUs();
    shell.ShowInterAd("Intr_obj_pnlbck");
    shell.ShowAnalytics("Level_Start");  // no analytics manager either: nothing, not even an error
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MG_AdControllerTest, RateAnalyticsAndInterstitialRequestsReachTheirServices) {
    // The launch counter is static, so it is reset here and again at the end; otherwise the
    // expected count of 1 could include launches from another test.
    engine::StoreReview::Reset();
    Control("sdk.ads.interstitial.loadDelay", "4");
    Start();
    Add<FakeAnalytics>("ZuAnalysisManager");
    auto& shell = Add<MG_AdController>("MG_AdController");

    shell.ShowRateUs();
    RunFor(0.5f);
    EXPECT_EQ(engine::StoreReview::launchCount(), 1);
    EXPECT_TRUE(Has("<color=green>Rate Us operation successfull</color>"));
    shell.ShowAnalytics("Monkey Selected");
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Monkey Selected)"));
    shell.ShowInterAd("Intr_obj_pnlbck");  // nothing loaded yet: dropped
    Frames(2);
    EXPECT_EQ(ShowingFormat(), "none");
    // The controller logs this line when it is asked with nothing loaded. Its absence shows that
    // the component checked availability first and never passed the request on.
    EXPECT_FALSE(Has("-------- Interstitial Ad is not ready yet --------"));
    RunFor(2);
    shell.ShowInterAd("Intr_obj_pnlbck");
    Frames(2);
    ASSERT_EQ(ShowingFormat(), "INTER");
    EXPECT_EQ(Sim().fullScreen()->placement, "Intr_obj_pnlbck");
    engine::StoreReview::Reset();
}

TEST_F(MG_AdControllerTest, InstanceIsTheMostRecentlyEnabledAndIsNotClearedOnDisable) {
    auto& a = Add<MG_AdController>("MenuAds");
    auto& b = Add<MG_AdController>("GameAds");
    EXPECT_EQ(MG_AdController::Instance, &b);

    b.gameObject().SetActive(false);
    EXPECT_EQ(MG_AdController::Instance, &b);

    // Nothing is created here, so only the second enabling of a can move the handle back from b.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(MG_AdController::Instance, &a);

    engine::Destroy(a.gameObject());
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(MG_AdController::Instance);  // a handle to a destroyed component reads as absent
}

}  // namespace
