/*
 * Checks how log lines reach their subscribers. Lines from another thread are held until the
 * runtime steps and then arrive on the main thread in order. Lines logged by subscribers
 * themselves are passed on once and no further. The filter and the trace text are checked last.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

TEST(LogTest, LinesFromOtherThreadsReachSubscribersOnTheMainThreadInOrder) {
    Runtime rt;
    std::vector<std::string> seen;
    std::vector<bool> onMain;
    auto c = Log::Subscribe([&](LogLevel, const std::string& t) {
        seen.push_back(t);
        onMain.push_back(Log::OnMainThread());
    });
    std::thread worker([] {
        for (int i = 0; i < 3; ++i) Log::Warning("worker " + std::to_string(i));
    });
    // Joining first means all three lines have been logged, so an empty list proves they are
    // waiting and not merely late.
    worker.join();
    EXPECT_TRUE(seen.empty()) << "not delivered on the worker";
    rt.Step(1.f / 60);
    Log::Info("main");
    EXPECT_EQ(seen, (std::vector<std::string>{"worker 0", "worker 1", "worker 2", "main"}));
    EXPECT_EQ(std::count(onMain.begin(), onMain.end(), true), 4);
    c.Disconnect();
}

TEST(LogTest, SubscribersThatLogDoNotRecurseForEver) {
    std::vector<std::string> seen;
    // Two subscribers that answer every line they see.
    auto a = Log::Subscribe([&](LogLevel, const std::string& t) {
        seen.push_back("a:" + t);
        Log::Info("a saw " + t);
    });
    auto b = Log::Subscribe([&](LogLevel, const std::string& t) {
        seen.push_back("b:" + t);
        Log::Info("b saw " + t);
    });
    // One line reaches two subscribers, and their two replies reach both again: 2 + 4 = 6 entries.
    // The four replies to those replies go to neither.
    Log::Info("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:x", "b:x", "a:a saw x", "b:a saw x", "a:b saw x", "b:b saw x"}))
        << "replies come after the line, and replies to replies are not handed round";
    a.Disconnect();
    b.Disconnect();
}

TEST(LogTest, SeveritiesFilterAndTrace) {
    testsupport::LogCapture logs;
    std::string trace;
    auto c = Log::SubscribeWithTrace([&](LogLevel, const std::string&, const std::string& t) { trace = t; });
    Log::SetFilter(LogFilter::WarningsAndErrors);
    Log::Info("hidden");
    Log::Assert(true, "holds");
    Log::Assert(false, "broken");
    Log::Exception("boom", "at Frame()");
    // Only the failed assert and the exception count: the filter drops Info, and an assert that
    // holds logs nothing. The filter is not tied to this test, so it is opened again for later
    // ones.
    Log::SetFilter(LogFilter::All);
    ASSERT_EQ(logs.lines.size(), 2u);
    EXPECT_EQ(logs.lines[0].level, LogLevel::Assert);
    EXPECT_EQ(logs.lines[1].level, LogLevel::Exception);
    EXPECT_EQ(trace, "at Frame()");
    EXPECT_STREQ(LogLevelName(LogLevel::Exception), "exception");
    c.Disconnect();
}

}  // namespace
