/*
 * Exercises HEAD requests sent through HttpProbe and HttpHeadProbe, both against a loopback server
 * and with outcomes imposed by the "http.force" control. The tests step a Runtime by hand until an
 * answer arrives, then check what the callback stored or what the probe reports. Waits on real
 * transfers are bounded by the clock, while the forced outcomes are counted in frames. The fixture
 * resets the platform controls before and after each test, so that a forced outcome does not carry
 * over into a test that needs the real network.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/platform/HttpProbe.h"
#include "engine/platform/PlatformControls.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

class HttpProbeTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformControls::Reset(); }
    void TearDown() override { PlatformControls::Reset(); }

    // Runs frames (with a little real time between them for the worker) until
    // `done` holds or a real-time limit passes.
    template <typename Pred>
    bool RunUntil(Runtime& rt, Pred done, double limitSeconds = 30.0) {
        const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!done() && Clock::now() < end) {
            // Raised only around Step, so a completion that copies the flag can show that it ran
            // inside a frame, not during Head() or the sleep.
            inFrame = true;
            rt.Step(1.f / 60.f);
            inFrame = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks once more instead of returning true: a passed limit gives false, yet a condition
        // met in the last frame still counts.
        return done();
    }

    bool inFrame = false;
};

TEST_F(HttpProbeTest, HeadAgainstLocalServerCompletesOnTheMainThread) {
    struct Case {
        const char* what;
        int serverStatus;  // 0: never answers; -1: nothing listens
        double timeout;
        // Separates "no HTTP answer" from "an answer with a bad status": the 404 row expects false
        // with status 404, the silent server true with status 0.
        bool networkError;
        long status;
        bool succeeded;
        const char* error;  // part of the error text
    };
    const Case cases[] = {
        {"200", 200, 5.0, false, 200, true, ""},
        {"404", 404, 5.0, false, 404, false, "HTTP 404"},
        {"silent server", 0, 0.3, true, 0, false, "timed out"},
        {"nothing listening", -1, 5.0, true, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testsupport::LocalHttpServer> server;
        std::string url = "http://127.0.0.1:9/";  // discard port: refused on loopback
        // Status 0 also starts a server, one that accepts and stays silent; only -1 keeps the
        // fixed address above.
        if (c.serverStatus >= 0) {
            server.emplace(c.serverStatus);
            url = server->url("/generate_204");
        }
        Runtime rt;
        std::optional<HttpResult> result;
        std::thread::id calledOn;
        bool calledInFrame = false;
        const auto started = Clock::now();
        // The lambda writes to locals of this loop pass, so they have to outlive the request; the
        // wait below ends successfully only once `result` is set.
        HttpRequestToken token = HttpProbe::Head(url, c.timeout, [&](const HttpResult& r) {
            result = r;
            calledOn = std::this_thread::get_id();
            calledInFrame = inFrame;
        });
        EXPECT_FALSE(result) << "never completes inside Head()";
        ASSERT_TRUE(RunUntil(rt, [&] { return result.has_value(); }));
        const double took = std::chrono::duration<double>(Clock::now() - started).count();

        // The completion has to run on the thread that steps the runtime, which is this one, and
        // not on the worker.
        EXPECT_EQ(calledOn, std::this_thread::get_id());
        EXPECT_TRUE(calledInFrame);
        EXPECT_TRUE(token.done());
        EXPECT_EQ(result->networkError, c.networkError);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->succeeded(), c.succeeded);
        EXPECT_NE(result->error.find(c.error), std::string::npos) << result->error;
        if (c.succeeded) {
            EXPECT_TRUE(result->error.empty());
        }
        // Only the silent row has a predictable duration: with its 0.3 s time-out the wait must
        // last at least 0.27 s and less than 2.3 s.
        if (c.serverStatus == 0) {
            EXPECT_GE(took, c.timeout * 0.9);
            EXPECT_LT(took, c.timeout + 2.0);
        }
        if (server) {
            const auto lines = server->requestLines();
            // Stops the test on a wrong count because the next check indexes lines[0]. Exactly one
            // line also shows that the probe did not repeat the request.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "HEAD /generate_204 HTTP/1.1");
        }
    }
}

TEST_F(HttpProbeTest, CancelledOrOrphanedCompletionsAreDropped) {
    testsupport::LocalHttpServer server(200);
    Runtime rt;
    int calls = 0;
    HttpRequestToken cancelled = HttpProbe::Head(server.url(), 5.0, [&](const HttpResult&) { ++calls; });
    cancelled.Cancel();

    GameObject& owner = GameObject::Create("monitor");
    HttpRequestToken orphaned =
        HttpProbe::Head(server.url(), 5.0, Ref<Object>(&owner), [&](const HttpResult&) { ++calls; });
    Destroy(owner);

    // The control request proves that answers are being delivered, so zero calls means dropped and
    // not merely late. The wait includes both tokens because the three requests need not finish in
    // the order they were sent.
    bool control = false;
    HttpProbe::Head(server.url(), 5.0, [&](const HttpResult&) { control = true; });
    ASSERT_TRUE(RunUntil(rt, [&] { return control && cancelled.done() && orphaned.done(); }));
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpProbeTest, ARuntimeGoneBeforeTheAnswerIsLeftAlone) {
    testsupport::LocalHttpServer server(0);
    // Declared outside the inner scope, so that a completion delivered after the runtime is gone
    // would still write to a live variable and be caught below.
    bool called = false;
    {
        Runtime rt;
        HttpProbe::Head(server.url(), 0.2, [&](const HttpResult&) { called = true; });
        rt.RunFrames(2);
    }
    // The worker finishes after the runtime is gone and must drop its answer quietly.
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (HttpProbe::inFlight() > 0 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(HttpProbe::inFlight(), 0);
    EXPECT_FALSE(called);
}

TEST_F(HttpProbeTest, ForcedOutcomesNeedNoNetwork) {
    struct Case {
        const char* mode;
        bool succeeded;
        int framesAtLeast;  // 60 fps; the time-out case waits for its 2 s
    };
    const Case cases[] = {{"ok", true, 1}, {"error", false, 1}, {"timeout", false, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(PlatformControls::Set("http.force", c.mode));
        Runtime rt;
        std::optional<HttpResult> result;
        // The .invalid domain is reserved and never resolves, so a success in the "ok" case can
        // only come from the control.
        HttpProbe::Head("https://unreachable.invalid/", 2.0, [&](const HttpResult& r) { result = r; });
        int frames = 0;
        // No sleeping here, unlike RunUntil: the forced time-out follows stepped time. 2 s at 60
        // frames per second is 120 frames, and the check below allows one more. The cap of 1000
        // ends the loop if no answer comes.
        while (!result && frames < 1000) {
            rt.Step(1.f / 60.f);
            ++frames;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->succeeded(), c.succeeded);
        EXPECT_GE(frames, c.framesAtLeast);
        EXPECT_LE(frames, c.framesAtLeast + 1);
    }
    EXPECT_FALSE(PlatformControls::Set("http.force", "sometimes"));
}

// The connectivity watch's probe: sent again and again to one address.
TEST_F(HttpProbeTest, AReusableProbeAnswersEachRequestInTurn) {
    // A 503 is still an answer: answered() must become true for both statuses, and only
    // succeeded() tells them apart.
    for (int status : {200, 503}) {
        SCOPED_TRACE(status);
        testsupport::LocalHttpServer server(status);
        Runtime rt;
        HttpHeadProbe probe;
        EXPECT_FALSE(probe.answered()) << "nothing sent yet";
        for (int round = 0; round < 3; ++round) {
            // From the second round on, the probe still holds the previous answer. Start has to
            // clear it, or the wait below would end at once on the old one.
            ASSERT_TRUE(probe.Start(server.url("/ping"), 5.0));
            ASSERT_TRUE(RunUntil(rt, [&] { return probe.answered(); }));
            EXPECT_EQ(probe.succeeded(), status == 200);
        }
        EXPECT_EQ(server.requestLines().size(), 3u);
    }
}

TEST_F(HttpProbeTest, AReusableProbeFollowsTheForcedOutcomes) {
    struct Case {
        const char* mode;
        bool succeeded;
        int frames;  // until answered, at 60 fps; the time-out case waits its 2 s
    };
    const Case cases[] = {{"ok", true, 1}, {"error", false, 1}, {"timeout", false, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(PlatformControls::Set("http.force", c.mode));
        Runtime rt;
        HttpHeadProbe probe;
        ASSERT_TRUE(probe.Start("https://unreachable.invalid/", 2.0));
        int frames = 0;
        while (!probe.answered() && frames < 1000) {
            rt.Step(1.f / 60.f);
            ++frames;
        }
        // The answer is due in the expected frame or the one after it: 1 or 2 for the immediate
        // outcomes, 120 or 121 for the time-out.
        EXPECT_GE(frames, c.frames);
        EXPECT_LE(frames, c.frames + 1);
        EXPECT_EQ(probe.succeeded(), c.succeeded);
    }
}

TEST_F(HttpProbeTest, AReusableProbeGoneMidRequestAbandonsIt) {
    testsupport::LocalHttpServer server(0);  // never answers
    {
        Runtime rt;
        // Declared after the runtime and therefore destroyed before it, so the probe goes away
        // mid-request while its runtime still exists.
        HttpHeadProbe probe;
        ASSERT_TRUE(probe.Start(server.url(), 30.0));
        // (A server that never answers, so this cannot race the answer.)
        EXPECT_FALSE(probe.Start(server.url(), 30.0)) << "one request at a time";
        // The transfer may not be counted yet when Start returns. Leaving the scope before it is
        // in flight would not test an abort.
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (HttpProbe::inFlight() == 0 && Clock::now() < end) rt.Step(1.f / 60.f);
        ASSERT_EQ(HttpProbe::inFlight(), 1);
    }
    // Well before the 30 s time-out: the transfer is aborted, not waited out.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (HttpProbe::inFlight() > 0 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(HttpProbe::inFlight(), 0);
}

}  // namespace
