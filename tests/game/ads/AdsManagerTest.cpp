#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "game/ads/AdsManager.h"
#include "support/LogCapture.h"

namespace {

using adstest::AdsFixture;
using adstest::FakeAdController;
using adstest::FakeAdmob;
using adstest::FakeAnalytics;
using adstest::journal;
using game::AdsManager;
using game::ZuRemoteConfig;
using testing::ElementsAre;
using testing::IsEmpty;

using AdsManagerTest = AdsFixture;

TEST_F(AdsManagerTest, WithoutControllerRewardRunsInsideTheCallAndEverythingElseIsANoOp) {
    testsupport::LogCapture log;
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

    std::vector<std::string> texts;
    for (auto& l : log.lines) texts.push_back(l.text);
    EXPECT_THAT(texts, ElementsAre("<color=yellow>ShowMrec</color>", "<color=yellow>hideMrec</color>"));
}

TEST_F(AdsManagerTest, RewardedRequestIsHandedToTheControllerWhichAloneDecidesTheReward) {
    auto& controller = Add<FakeAdController>("AdController");
    int granted = 0;
    AdsManager::ShowRewardedAd("Claim_Task", [&] { ++granted; });

    EXPECT_EQ(granted, 0);
    EXPECT_THAT(journal, ElementsAre("ShowAd(REWARDED,Claim_Task,action)"));
    controller.lastRewardAction();  // the controller's "reward granted" path
    EXPECT_EQ(granted, 1);

    controller.rewardedAvailable = true;
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
}

TEST_F(AdsManagerTest, InterstitialWithAdBreakOnlyGoesAheadWhenOneIsAvailable) {
    struct Case {
        bool showAdBreak;
        bool available;
        bool reachesController;
    };
    auto& controller = Add<FakeAdController>("AdController");
    for (Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                   Case{false, true, true}}) {
        journal.clear();
        controller.interstitialAvailable = c.available;
        AdsManager::ShowInterstitilAd("Intr_play_btn", c.showAdBreak);
        if (c.reachesController)
            EXPECT_THAT(journal, ElementsAre("ShowAd(INTERSTITIAL,Intr_play_btn,none)"))
                << c.showAdBreak << c.available;
        else
            EXPECT_THAT(journal, IsEmpty()) << c.showAdBreak << c.available;
    }
}

TEST_F(AdsManagerTest, DelayedInterstitialAsksOneFrameLaterEvenWhenNothingIsLoaded) {
    Add<FakeAdController>("AdController");
    auto& manager = Add<AdsManager>("AdsManager");
    manager.StartRoutine(AdsManager::ShowInterstitialAd("Timer"));
    EXPECT_THAT(journal, IsEmpty());
    rt.Step(1.f / 60.f);
    EXPECT_THAT(journal, ElementsAre("ShowAd(INTERSTITIAL,Timer,none)"));
    rt.RunFrames(3);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(AdsManagerTest, BannerRoutingFollowsTheRemoteSwitch) {
    struct Case {
        bool useAdmobBanner;
        bool admob;
        bool controller;
        std::vector<std::string> show;
    };
    const std::vector<Case> cases = {
        {false, true, true, {"ShowBannerAd(BANNER,Banner)"}},
        {false, true, false, {}},
        {true, true, true, {"Admob.ShowBanner"}},
        // The mediation banner is no fallback: with the switch on and no direct network, no banner.
        {true, false, true, {}},
    };
    for (const Case& c : cases) {
        engine::Runtime local;
        if (c.admob) Add<FakeAdmob>("ZuAdmob");
        if (c.controller) Add<FakeAdController>("AdController");
        ZuRemoteConfig::use_admob_banner = c.useAdmobBanner;
        journal.clear();
        AdsManager::ShowBanner();
        EXPECT_EQ(journal, c.show) << c.useAdmobBanner << c.admob << c.controller;
    }
}

TEST_F(AdsManagerTest, HideBannerAsksBothNetworksWhateverTheSwitch) {
    Add<FakeAdmob>("ZuAdmob");
    Add<FakeAdController>("AdController");
    for (bool useAdmob : {false, true}) {
        ZuRemoteConfig::use_admob_banner = useAdmob;
        journal.clear();
        AdsManager::HideBanner();
        EXPECT_THAT(journal, ElementsAre("Admob.HideBanner", "HideBannerAd(BANNER)"));
    }
    journal.clear();
    AdsManager::ShowMaxBanner();
    AdsManager::HideMaxBanner();
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(BANNER,Banner)", "HideBannerAd(BANNER)"));
}

TEST_F(AdsManagerTest, MrecGoesToTheControllerAsTheNativeBannerAfterItsLogLine) {
    Add<FakeAdController>("AdController");
    testsupport::LogCapture log;
    AdsManager::ShowMrec("LevelComplete");
    AdsManager::HideMrec();
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(NATIVE,LevelComplete)", "HideBannerAd(NATIVE)"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "<color=yellow>ShowMrec</color>"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "<color=yellow>hideMrec</color>"));
}

TEST_F(AdsManagerTest, FirebaseEventsLoseTheirSpaces) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    AdsManager::SendFirebaseEevents(" Level 1  Started ");
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Level1Started)"));
}

TEST_F(AdsManagerTest, FirebaseEventsWithoutAnalyticsOnlyLog) {
    testsupport::LogCapture log;
    AdsManager::SendFirebaseEevents("Level 1 Started");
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
    rt.LoadSceneNow("GameScene", nullptr);
    rt.RunFrames(2);

    EXPECT_EQ(AdsManager::instance, &first);
    auto managers = engine::FindObjectsOfType<AdsManager>();
    EXPECT_EQ(managers.size(), 2u);
}

}  // namespace
