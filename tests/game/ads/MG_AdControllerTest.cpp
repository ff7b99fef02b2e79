#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/ads/MG_AdController.h"
#include "support/LogCapture.h"

namespace {

using adstest::AdsFixture;
using adstest::FakeAdController;
using adstest::FakeAnalytics;
using adstest::journal;
using game::MG_AdController;
using testing::ElementsAre;
using testing::IsEmpty;

using MG_AdControllerTest = AdsFixture;

TEST_F(MG_AdControllerTest, HideAdsKeepsTheBannerAndHidesOnlyTheMrec) {
    Add<FakeAdController>("AdController");
    auto& shell = Add<MG_AdController>("MG_AdController");

    shell.ShowAds("Pause");
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(BANNER,Banner)", "ShowBannerAd(NATIVE,Pause)"));
    journal.clear();
    shell.HideAds();
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(BANNER,Banner)", "HideBannerAd(NATIVE)"));
}

TEST_F(MG_AdControllerTest, WithoutControllerTheShellAsksNothingAndLogsNothing) {
    auto& shell = Add<MG_AdController>("MG_AdController");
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
    auto& controller = Add<FakeAdController>("AdController");
    Add<FakeAnalytics>("ZuAnalysisManager");
    auto& shell = Add<MG_AdController>("MG_AdController");

    shell.ShowRateUs();
    shell.ShowAnalytics("Monkey Selected");
    shell.ShowInterAd("Intr_obj_pnlbck");  // nothing loaded: dropped
    controller.interstitialAvailable = true;
    shell.ShowInterAd("Intr_obj_pnlbck");
    EXPECT_THAT(journal, ElementsAre("PromptRateMenu(false)", "CustomEvent(Monkey Selected)",
                                     "ShowAd(INTERSTITIAL,Intr_obj_pnlbck,none)"));
}

TEST_F(MG_AdControllerTest, InstanceIsTheMostRecentlyEnabledAndIsNotClearedOnDisable) {
    auto& a = Add<MG_AdController>("MenuAds");
    auto& b = Add<MG_AdController>("GameAds");
    EXPECT_EQ(MG_AdController::Instance, &b);

    b.gameObject().SetActive(false);
    EXPECT_EQ(MG_AdController::Instance, &b);

    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(MG_AdController::Instance, &a);

    engine::Destroy(a.gameObject());
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(MG_AdController::Instance);  // a handle to a destroyed component reads as absent
}

}  // namespace
