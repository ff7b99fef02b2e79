/*
 * Tests two ways of noticing a lost connection: a monitor that probes a URL at intervals and shows
 * a panel, and a check of the platform's reachability that raises a native alert. One test sends
 * real requests to a local server whose status decides the outcome; others force the probe result
 * or the reachability. Time is virtual and moves with frames, so waiting for a real request also
 * needs wall-clock time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "../../engine/platform/LocalHttpServer.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeAlert.h"
#include "game/services/InternetCheck.h"
#include "game/services/InternetMonitor.h"
#include "ServicesFixture.h"

using namespace servicestest;
using Clock = std::chrono::steady_clock;

namespace {

class ConnectivityTest : public ServicesFixture {
protected:
    // Builds a monitor with its panel and retry button and keeps the panel in the fixture for the
    // checks. The fields are set before a frame runs, and a test may still change the URL or the
    // interval on the returned reference.
    game::InternetMonitor& Monitor(const std::string& url) {
        auto& go = engine::GameObject::Create("InternetMonitor");
        panel = &engine::GameObject::Create("noInternetPanel", &go.transform());
        auto& m = go.AddComponent<game::InternetMonitor>();
        m.noInternetPanel = panel;
        m.retryButton = &engine::GameObject::Create("retryButton", &panel->transform()).AddComponent<engine::Button>();
        m.testUrl = url;
        m.checkIntervalSeconds = 0.2f;
        return m;
    }
    // Frames of virtual time with a little real time between them for the probe's worker;
    // the limit is well past the probe's 5 s time-out, so one slow probe on a loaded machine cannot fail it.
    template <typename Pred>
    bool RunUntil(Pred done, double limitSeconds = 30.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done() && Clock::now() < end) {
            // About 16.7 ms of virtual time pass for each millisecond or so of real sleep, so
            // intervals go by quickly while the worker still gets time to answer. The limit itself
            // is measured in real time.
            rt.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition that came true just at the deadline still counts.
        return done();
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(ConnectivityTest, RealHeadProbeAgainstALocalServerGoesDownAndUp) {
    engine::HttpProbe::SetMode(engine::HttpProbeMode::Real);
    // Held in an optional so that the server can be torn down and replaced by one with another
    // status in mid-test.
    std::optional<testsupport::LocalHttpServer> server(std::in_place, 503);
    auto& m = Monitor(server->url("/generate_204"));
    Frames(1);
    // On a loaded machine the first probe can already be back within that frame.
    EXPECT_EQ(panel->activeSelf(), !m.isOnline()) << "the panel shows exactly while offline";

    ASSERT_TRUE(RunUntil([&] { return !m.isOnline(); })) << "an error status counts as offline";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Internet lost – showing panel."));
    ASSERT_FALSE(server->requestLines().empty());
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    EXPECT_EQ(server->requestLines()[0].rfind("HEAD /generate_204 ", 0), 0u) << server->requestLines()[0];

    const std::string url = server->url("/generate_204");
    server.reset();
    server.emplace(200);
    // The new server may listen at another address, so the running monitor has to be given the new
    // URL.
    m.testUrl = server->url("/generate_204");
    ASSERT_TRUE(RunUntil([&] { return m.isOnline(); }));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(logs.Has("Internet restored – hiding panel."));
    // The loss is reported when the state changes, not for each failed probe.
    EXPECT_EQ(logs.Count("Internet lost – showing panel."), 1u);
}

TEST_F(ConnectivityTest, RetryHidesThePanelForTheProbeAndShowsItAgainWhenStillDown) {
    engine::HttpProbe::SetMode(engine::HttpProbeMode::ForceTimeout);
    auto& m = Monitor("https://probe.invalid/");
    m.checkIntervalSeconds = 3.f;  // probes at 0-5 s, 8-13 s, 16-21 s
    RunFor(8.3f);
    ASSERT_FALSE(m.isOnline());
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_TRUE(m.isChecking());
    m.retryButton->Click();
    EXPECT_TRUE(panel->activeSelf()) << "a retry during a probe decides on the last known state at once";

    // Now at 13.5 s, in the gap between the probe that ended at 13 s and the one due at 16 s, so
    // the next click starts a probe of its own, ending at about 18.5 s.
    RunFor(5.2f);
    ASSERT_FALSE(m.isChecking());
    m.retryButton->Click();
    EXPECT_FALSE(panel->activeSelf()) << "hidden while its own probe runs";
    RunFor(5.2f);
    EXPECT_TRUE(panel->activeSelf());

    engine::HttpProbe::SetMode(engine::HttpProbeMode::ForceOk);
    // Runs to about 24.7 s, past the probe slot that begins at 24 s, so a timed-out probe still
    // under way at the switch does not decide the result.
    RunFor(6.f);
    EXPECT_TRUE(m.isOnline());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ConnectivityTest, ASecondWatcherRemovesItself) {
    auto& first = Monitor("https://a/");
    // The first monitor needs its start before the second appears, since the later one is the one
    // to go.
    Frames(1);
    auto& secondObject = engine::GameObject::Create("second");
    secondObject.AddComponent<game::InternetMonitor>();
    Frames(1);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(&first.gameObject()));
    EXPECT_EQ(rt.FindByPath("second"), nullptr);
}

TEST_F(ConnectivityTest, ReachabilityAlertComesBackAfterEachDismissal) {
    engine::Application::OverrideReachability(engine::NetworkReachability::NotReachable);
    auto& check = engine::GameObject::Create("check").AddComponent<game::InternetCheck>();
    Frames(2);
    ASSERT_EQ(engine::NativeAlert::pendingCount(), 1);
    EXPECT_EQ(engine::NativeAlert::Pending()->title, "No Internet Connection");
    EXPECT_EQ(engine::NativeAlert::Pending()->message, "Check Your Internet Connection And Try Again.");
    check.Retry_Btn_Clicked();
    EXPECT_EQ(engine::NativeAlert::pendingCount(), 1) << "a retry does not stack a second alert";
    // Dismissing while still offline checks again within the same call, so the new alert is there
    // without a frame in between. The two log lines are the first alert and this one; the retry
    // added none.
    engine::NativeAlert::DismissPending();
    EXPECT_EQ(engine::NativeAlert::pendingCount(), 1) << "shown again at once";
    EXPECT_EQ(logs.Count("No internet connection"), 2u);

    engine::Application::OverrideReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::NativeAlert::DismissPending();
    Frames(5);
    EXPECT_EQ(engine::NativeAlert::pendingCount(), 0);
    engine::Application::OverrideReachability(engine::NetworkReachability::NotReachable);
    Frames(2);
    EXPECT_EQ(engine::NativeAlert::pendingCount(), 1) << "checked every frame while online";
}

}  // namespace
