// The simulated ad SDKs: events on the main thread a frame later, fill and
// error controls, the full-screen ad's reward and close, ad view frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/sdk/AdmobSdk.h"
#include "engine/sdk/MaxSdk.h"

namespace {

using engine::Settings;
using engine::sdk::AdSimulation;
using engine::sdk::MaxSdk;

// Fixture for the simulated ad SDK tests. As a member, the Runtime is built before SetUp and
// outlives TearDown, so the SDK has a running main loop for the whole test. Tests call the SDK,
// step rt by frames or seconds, and then look at what the listeners heard.
class AdSimulationTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Settings::GetJson("sdk");
        // This replaces the whole "sdk" section, so settings from outside the test cannot change
        // the outcome. With autoClose at 0 the full-screen ads below stay up until a test calls
        // CloseFullScreen.
        Settings::SetJson("sdk", {{"ads", {{"autoClose", 0}}}});
        MaxSdk::InitializeSdk();
        // Initialization needs running frames to finish, and the tests below rely on it being
        // done.
        rt.RunFor(0.3f);
    }
    void TearDown() override {
        // If there was no "sdk" section before, saved is empty and a JSON null is written back in
        // its place.
        Settings::SetJson("sdk", saved.value_or(nullptr));
        engine::AppLifecycle::ResetForTests();
        engine::Application::ResetForTests();
    }
    std::optional<nlohmann::json> saved;
    engine::Runtime rt;
};

TEST_F(AdSimulationTest, LoadsAnswerOnALaterFrameAndFollowTheFillAndErrorControls) {
    // The fill and error settings that go in, and the text the listeners should have recorded.
    // With fill 1 the error setting plays no part, so the first case expects a load despite
    // NoFill.
    struct Case {
        const char* fill;
        const char* error;
        std::string heard;
    };
    for (const Case& c : {Case{"1", "NoFill", "loaded"}, Case{"0", "NoFill", "failed NoFill"},
                          Case{"0", "NetworkTimeout", "failed NetworkTimeout"}}) {
        Settings::Set("sdk.ads.interstitial.fill", c.fill);
        Settings::Set("sdk.ads.interstitial.error", c.error);
        std::string heard;
        engine::ScopedConnection a = MaxSdk::Interstitial().OnAdLoadedEvent.AddListener(
            [&](const std::string&, const engine::sdk::MaxAdInfo& i) { heard = "loaded"; EXPECT_EQ(i.adFormat, "INTER"); });
        engine::ScopedConnection b = MaxSdk::Interstitial().OnAdLoadFailedEvent.AddListener(
            [&](const std::string&, const engine::sdk::MaxErrorInfo& e) {
                heard = std::string("failed ") + engine::sdk::MaxErrorCodeName(e.code);
            });
        // Each case gets its own unit id, such as unit-0NoFill, so an ad loaded by the first case
        // cannot make a later case look ready.
        const std::string unit = std::string("unit-") + c.fill + c.error;
        MaxSdk::LoadInterstitial(unit);
        // Nothing may be heard from inside the load call itself. The answer is still missing after
        // 0.4 s and must be there after 0.6 s, so the load delay has to stay between those two.
        EXPECT_EQ(heard, "");
        rt.RunFor(0.4f);
        EXPECT_EQ(heard, "") << "before the load delay";
        rt.RunFor(0.2f);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(MaxSdk::IsInterstitialReady(unit), c.heard == "loaded");
        // Both listeners write to this pass's heard through a reference, so they leave the shared
        // events before it goes out of scope.
        a.Disconnect();
        b.Disconnect();
    }
}

TEST_F(AdSimulationTest, ARewardedAdGivesItsRewardOnlyAfterItsTimeAndCannotBeSkippedAfterwards) {
    MaxSdk::LoadRewardedAd("r");
    // Long enough for the load to be answered, as in the test above.
    rt.RunFor(0.6f);
    std::vector<std::string> heard;
    auto& ev = MaxSdk::Rewarded();
    engine::ScopedConnection c1 = ev.OnAdDisplayedEvent.AddListener([&](auto&, auto&) { heard.push_back("displayed"); });
    engine::ScopedConnection c2 = ev.OnAdReceivedRewardEvent.AddListener([&](auto&, auto&, auto&) { heard.push_back("reward"); });
    engine::ScopedConnection c3 = ev.OnAdHiddenEvent.AddListener([&](auto&, auto&) { heard.push_back("hidden"); });
    engine::ScopedConnection c4 = ev.OnAdRevenuePaidEvent.AddListener([&](auto&, const engine::sdk::MaxAdInfo& i) {
        heard.push_back("paid");
        EXPECT_GT(i.revenue, 0);
    });
    MaxSdk::ShowRewardedAd("r", "Claim");
    // Showing only starts the process: no listener runs before the next frames.
    EXPECT_TRUE(heard.empty());
    rt.RunFrames(2);
    EXPECT_TRUE(engine::Application::isPaused());
    // Showing uses up the loaded ad, so the unit needs a new load before it is ready again.
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("r"));
    rt.RunFor(2.1f);
    // CloseFullScreen answers with the reason it refused, or an empty string when it closed the
    // ad. Passing false asks to skip the ad, which is refused once the reward is out; the plain
    // call then succeeds.
    EXPECT_EQ(AdSimulation::Get().CloseFullScreen(false), "the reward was already given; the ad can no longer be skipped");
    EXPECT_EQ(AdSimulation::Get().CloseFullScreen(), "");
    rt.RunFrames(2);
    // The list was filled over several frames. It also shows that the refused skip sent no second
    // reward and no early hidden event.
    EXPECT_THAT(heard, testing::ElementsAre("displayed", "paid", "reward", "hidden"));
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(AdSimulation::Get().CloseFullScreen(), "no full-screen ad is showing");
}

// Under the ad's screen game time stands still (the ad's own clock, real
// time, goes on); the app hears one pause and one resume. iOS pauses only
// for the direct network, and only when the app asked for it.
TEST_F(AdSimulationTest, AFullScreenAdPausesTheAppAndGameTimeUntilItCloses) {
    using engine::RuntimePlatform;
    // One platform and settings combination. The flag askedOnIos goes to
    // SetiOSAppPauseOnBackground, pauseApp is the simulation's own switch, and pauses is the
    // expected result.
    struct Case {
        const char* what;
        RuntimePlatform platform;
        const char* network;
        bool askedOnIos;
        const char* pauseApp;
        bool pauses;
    };
    const Case cases[] = {
        {"desktop, mediation", RuntimePlatform::LinuxPlayer, "MAX", false, "true", true},
        {"Android, direct network", RuntimePlatform::Android, "AdMob", false, "true", true},
        {"iOS, direct network, asked", RuntimePlatform::IPhonePlayer, "AdMob", true, "true", true},
        {"iOS, direct network, not asked", RuntimePlatform::IPhonePlayer, "AdMob", false, "true", false},
        {"iOS, mediation", RuntimePlatform::IPhonePlayer, "MAX", true, "true", false},
        {"pausing switched off", RuntimePlatform::Android, "MAX", false, "false", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Platform, iOS flag and pauseApp are all set again on each pass, because they would
        // otherwise carry over from the case before.
        engine::Application::OverridePlatform(c.platform);
        engine::sdk::MobileAds::SetiOSAppPauseOnBackground(c.askedOnIos);
        Settings::Set("sdk.ads.pauseApp", c.pauseApp);
        std::vector<bool> heard;
        engine::ScopedConnection l = engine::Application::pauseChanged().AddListener([&](bool p) { heard.push_back(p); });

        // The ad is opened directly on the simulation, so no load or SDK callback is involved and
        // the network name can be chosen freely.
        engine::sdk::FullScreenAd ad;
        ad.network = c.network;
        ad.format = "INTER";
        ASSERT_TRUE(AdSimulation::Get().OpenFullScreen(ad));
        // Game time and real time are sampled together. Over the next 2 s real time must move by
        // more than 1.9, while game time may move by less than 0.05 if the case pauses.
        double gameTime = rt.clock.time;
        const double realTime = rt.clock.unscaledTime;
        rt.RunFor(2.f);
        EXPECT_GT(rt.clock.unscaledTime, realTime + 1.9);
        // The pause comes a frame after the ad opens, as the phone's does.
        EXPECT_EQ(rt.clock.time - gameTime < 0.05, c.pauses) << rt.clock.time - gameTime;
        // Controls changed while the ad is up do not strand the game paused.
        Settings::Set("sdk.ads.pauseApp", c.pauses ? "false" : "true");
        // The setting was just flipped to the opposite value. A paused game must still resume, and
        // one that was not paused must not hear a stray resume.
        EXPECT_EQ(AdSimulation::Get().CloseFullScreen(), "");
        gameTime = rt.clock.time;
        rt.RunFor(1.f);
        EXPECT_GT(rt.clock.time - gameTime, 0.95);
        // True is the pause and false the resume, so a pausing case hears exactly that pair and
        // the others hear nothing.
        EXPECT_EQ(heard, (c.pauses ? std::vector<bool>{true, false} : std::vector<bool>{}));
        EXPECT_FALSE(engine::Application::isPaused());
    }
}

// The unit was never loaded, so the show must end in the failure event on a later frame, with no
// full-screen ad opened.
TEST_F(AdSimulationTest, ShowingWithoutAnAdFailsToDisplay) {
    std::string code;
    engine::ScopedConnection c = MaxSdk::Interstitial().OnAdDisplayFailedEvent.AddListener(
        [&](auto&, const engine::sdk::MaxErrorInfo& e, auto&) { code = engine::sdk::MaxErrorCodeName(e.code); });
    MaxSdk::ShowInterstitial("never-loaded", "p");
    rt.RunFrames(2);
    EXPECT_EQ(code, "FullscreenAdNotReady");
    EXPECT_EQ(AdSimulation::Get().fullScreen(), nullptr);
}

TEST_F(AdSimulationTest, AdViewsSitAtTheirPositionInPointsTimesTheDensity) {
    engine::Screen::SetSize(1920, 1080);
    engine::Screen::SetSafeArea({0, 0, 1920, 1080});
    MaxSdk::CreateBanner("b", engine::sdk::MaxAdViewPosition::BottomCenter);
    MaxSdk::ShowBanner("b");
    // The banner also has to load first, so it becomes visible only after the load delay.
    rt.RunFor(0.6f);
    ASSERT_TRUE(MaxSdk::IsAdViewVisible("b"));
    // The layout is in points with y measured from the top. The 1920x1080 screen counts as 960x540
    // points here, a density of 2.
    const auto layout = MaxSdk::GetBannerLayout("b");
    EXPECT_FLOAT_EQ(layout.x, 320);  // (960 - 320) / 2 points
    EXPECT_FLOAT_EQ(layout.y, 490);  // 540 - 50
    // The frames are in pixels, so the layout doubles: 320 becomes 640, 490 becomes 980, and the
    // banner's 320 points of width become 640.
    const engine::sdk::AdFrame* frame = nullptr;
    for (auto& [id, f] : AdSimulation::Get().frames())
        if (f.visible) frame = &f;
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->x, 640);
    EXPECT_FLOAT_EQ(frame->y, 980);
    EXPECT_FLOAT_EQ(frame->width, 640);
    auto* view = rt.FindByPath("AdSimulationView");
    ASSERT_NE(view, nullptr);
    MaxSdk::HideBanner("b");
    rt.RunFrames(1);
    EXPECT_FALSE(MaxSdk::IsAdViewVisible("b"));
}

TEST_F(AdSimulationTest, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread t([&] { AdSimulation::Get().Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the work is already queued when the next frame runs. A default
    // thread id equals no running thread, so the check also fails if the work never ran.
    t.join();
    rt.RunFrames(1);
    EXPECT_EQ(ranOn, main);
}

TEST_F(AdSimulationTest, EachRuntimeStartsWithFreshSdks) {
    EXPECT_TRUE(MaxSdk::IsInitialized());
    // The fixture's runtime is still alive here. Building a second one is enough to put the SDK
    // back to its uninitialized state.
    engine::Runtime other;
    EXPECT_FALSE(MaxSdk::IsInitialized());
}

}  // namespace
