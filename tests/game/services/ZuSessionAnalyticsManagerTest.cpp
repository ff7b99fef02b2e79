/*
 * Checks the play-time milestones: which ones fire, on which clock, and what happens without an
 * analytics manager. Time is stepped by hand in large frames, and results are read from the
 * manager's minute counter, the event log and a static notification. The last test uses that
 * notification type alone, from several threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/services/ZuSessionAnalyticsManager.h"
#include "ServicesFixture.h"

using namespace servicestest;
using game::ZuSessionAnalyticsManager;

namespace {

class MilestonesTest : public ServicesFixture {
protected:
    // The notification is static and its handlers capture a test's locals, so it is emptied before
    // the next test; the time scale is global too.
    void TearDown() override {
        ZuSessionAnalyticsManager::on10minuteMethod.Clear();
        engine::Time::SetTimeScale(1.f);
        ServicesFixture::TearDown();
    }
    // Real (unscaled) seconds, in frames of 0.1 s to keep an hour of play quick.
    void RunReal(double seconds) {
        // The small margin absorbs rounding, so 0.3 seconds takes three steps and not a fourth.
        const double end = rt.clock.unscaledTime + seconds - 1e-6;
        while (rt.clock.unscaledTime < end) rt.Step(0.1f);
    }
};

TEST_F(MilestonesTest, TenMinutesArriveOnRealTimeWhileTheGameIsFrozen) {
    auto& analytics = MakeServices(false);
    auto& m = analytics.gameObject().AddComponent<ZuSessionAnalyticsManager>();
    m.for10minutes = true;
    int notified = 0;
    ZuSessionAnalyticsManager::on10minuteMethod.Add([&] { ++notified; });
    engine::Time::SetTimeScale(0.f);

    // Just short of the milestone, which falls between 601.3 and 601.6 seconds.
    RunReal(601.3);
    EXPECT_EQ(m.currentMinutes, 0);
    EXPECT_TRUE(Events("Session_10_Minutes").empty());
    RunReal(0.3);
    EXPECT_EQ(m.currentMinutes, 10);
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(Events("Session_10_Minutes").size(), 1u);
    EXPECT_TRUE(logs.Has("Zu_Firebase_Session_10_Minutes"));

    // About an hour in total, yet only the enabled milestone has fired.
    RunReal(3000);
    EXPECT_EQ(m.currentMinutes, 10);
    for (const char* other : {"Session_1_Minutes", "Session_5_Minutes", "Session_50_Minutes"})
        EXPECT_TRUE(Events(other).empty()) << other;
}

TEST_F(MilestonesTest, NoAnalyticsManagerMeansNothingIsMeasured) {
    auto& m = engine::GameObject::Create("m").AddComponent<ZuSessionAnalyticsManager>();
    m.for1minutes = true;
    RunReal(62);
    EXPECT_EQ(m.currentMinutes, 0);
    EXPECT_TRUE(logs.Has("ZuAnalysisManager instance is null. Make sure the instance is initialized before accessing it."));
}

TEST_F(MilestonesTest, SubscriptionsAreSafeFromManyThreads) {
    game::MilestoneNotification n;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto id = n.Add([&] { ++calls; });
                if (i % 2) n.Remove(id);
            }
        });
    // Joining first means Invoke sees the finished list: 4 threads add 200 each and remove the 100
    // odd ones, leaving 400.
    for (auto& t : threads) t.join();
    n.Invoke();
    EXPECT_EQ(calls.load(), 400) << "every add that was not removed survives the races";
}

}  // namespace
