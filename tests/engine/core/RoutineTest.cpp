/*
 * Runs coroutine-style routines and calls scheduled by name on a stepped Runtime, and checks when
 * they resume, stop and release what they hold. The Runner behaviour appends "what@frame" entries
 * to a log from its routines and from Update and LateUpdate, and the tests read order and frame
 * numbers back from it. A test starts a routine, changes state between steps, advances the Runtime
 * and then looks at the log or a counter. The last test needs no Runtime: it compares the
 * addresses of coroutine frames that it creates and destroys by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The routines mark the log around their waits, so an entry shows that a wait has ended and its
// number shows in which frame.
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    // Takes the first entry that starts with the text and parses the digits after '@': "f1@2"
    // gives 2, and -1 means no such entry. Matching is by prefix, so "child1" does not hit
    // "childEnd1", but a bare "child" would hit both.
    int frameAt(const char* what) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].starts_with(what)) return std::stoi(log[i].substr(log[i].find('@') + 1));
        return -1;
    }
    // The frame number is read at the moment of the call, so an entry keeps the time of the resume
    // and not the time the test looks.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    Routine WaitGame(float t) {
        Mark("start");
        co_await Seconds(t);
        Mark("done");
    }
    Routine WaitReal(float t) {
        co_await Realtime(t);
        Mark("real");
    }
    Routine Frames() {
        Mark("f0");
        co_await NextFrame();
        Mark("f1");
        co_await EndOfFrame();
        Mark("eof");
    }
    Routine Child(int n) {
        Mark("child" + std::to_string(n));
        co_await Seconds(0.1f);
        Mark("childEnd" + std::to_string(n));
    }
    Routine Instant() {
        Mark("instant");
        co_return;
    }
    // Awaits one routine that suspends and one that finishes without any wait, so both ways of
    // returning to a parent are covered.
    Routine Parent() {
        co_await Child(1);
        Mark("afterChild");
        co_await Instant();
        Mark("afterInstant");
    }
    // Counts before it waits, so ticks already goes up once inside StartRoutine and then once per
    // resume.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine WaitFlag() {
        // The predicate reads the member through this each time it is called, which lets a test
        // change the flag from outside.
        co_await Until([this] { return flag; });
        Mark("flag");
    }
    // Locals must be released when the routine is stopped mid-way.
    Routine HoldsResource(std::shared_ptr<int> r) {
        // Moving empties the parameter, so the suspended frame holds one reference and not two;
        // the use counts in the tests rely on that.
        auto keep = std::move(r);
        co_await Seconds(100.f);
    }
    void Update() override { Mark("update"); }
    void LateUpdate() override { Mark("late"); }
    int ticks = 0;
    bool flag = false;
};

// Members are initialised in the order declared: first the runtime, then the object, then its
// component. The two references own nothing.
class RoutineTest : public ::testing::Test {
public:
    Runtime rt;
    GameObject& go = GameObject::Create("runner");
    Runner& r = go.AddComponent<Runner>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndGameTimeWaitResumesAfterTheDelay) {
    r.StartRoutine(r.WaitGame(0.5f));
    // The body up to its first wait has run inside StartRoutine: the entry is there, stamped 0,
    // before any step.
    EXPECT_EQ(r.log, (std::vector<std::string>{"start@0"}));
    rt.RunFor(0.45f);
    // 0.45 s is short of the 0.5 s wait and the next 0.1 s goes past it, with a margin on both
    // sides for time moving in whole frames.
    EXPECT_EQ(r.frameAt("done"), -1);
    rt.RunFor(0.1f);
    EXPECT_NE(r.frameAt("done"), -1);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotRealTimeWaits) {
    r.StartRoutine(r.WaitGame(0.2f));
    r.StartRoutine(r.WaitReal(0.2f));
    // Set after both routines have started, so it is waits already in progress that must freeze or
    // go on.
    Time::SetTimeScale(0.f);
    rt.RunFrames(60);
    EXPECT_EQ(r.frameAt("done"), -1);
    EXPECT_NE(r.frameAt("real"), -1);
    Time::SetTimeScale(1.f);
    rt.RunFrames(15);
    EXPECT_NE(r.frameAt("done"), -1);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPhases) {
    rt.Step(1.f / 60);  // frame 1: Start
    // Drops what frame 1 logged, since the list below is compared entry by entry.
    r.log.clear();
    r.StartRoutine(r.Frames());  // outside a frame: counts as frame 1
    rt.Step(1.f / 60);           // frame 2
    // Routines resume after Update and before LateUpdate; end-of-frame after that.
    EXPECT_EQ(r.log, (std::vector<std::string>{"f0@1", "update@2", "f1@2", "late@2", "eof@2"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToTheEndFirst) {
    r.StartRoutine(r.Parent());
    rt.RunFor(0.2f);
    // Update and LateUpdate also write to the log, so their entries are left out and the stamps
    // cut off; what stays is the order of the routines' own steps, whatever the frame length.
    std::vector<std::string> order;
    for (auto& l : r.log)
        if (!l.starts_with("update") && !l.starts_with("late")) order.push_back(l.substr(0, l.find('@')));
    EXPECT_EQ(order, (std::vector<std::string>{"child1", "childEnd1", "afterChild", "instant", "afterInstant"}));
    EXPECT_EQ(r.frameAt("childEnd1"), r.frameAt("afterChild")) << "parent resumes as soon as the child ends";
}

TEST_F(RoutineTest, UntilResumesOnceThePredicateHolds) {
    r.StartRoutine(r.WaitFlag());
    rt.RunFrames(5);
    EXPECT_EQ(r.frameAt("flag"), -1);
    r.flag = true;
    rt.Step(1.f / 60);
    EXPECT_NE(r.frameAt("flag"), -1);
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectButNotWithTheBehavioursEnabledFlag) {
    struct Case {
        const char* name;
        std::function<void(RoutineTest&)> act;
        bool keepsTicking;
    };
    const Case cases[] = {
        {"disable behaviour", [](RoutineTest& t) { t.r.SetEnabled(false); }, true},
        {"deactivate object", [](RoutineTest& t) { t.go.SetActive(false); }, false},
        {"StopAllRoutines", [](RoutineTest& t) { t.r.StopAllRoutines(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one object, so the effect of the previous one is undone first. ticks is
        // zeroed before the start because Forever counts once right there.
        go.SetActive(true);
        r.SetEnabled(true);
        r.ticks = 0;
        r.StartRoutine(r.Forever());
        rt.RunFrames(3);
        c.act(*this);
        // Read after the action, so a single further tick is enough to show that the routine still
        // runs.
        const int before = r.ticks;
        rt.RunFrames(3);
        EXPECT_EQ(r.ticks > before, c.keepsTicking);
        // The disabled behaviour keeps its routine running; left alone, it would go on counting
        // into the next case.
        r.StopAllRoutines();
    }
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOneAndReleasesItsLocals) {
    auto resource = std::make_shared<int>(1);
    auto h = r.StartRoutine(r.HoldsResource(resource));
    r.StartRoutine(r.Forever());
    // One reference here and one in the suspended frame.
    EXPECT_EQ(resource.use_count(), 2);
    r.StopRoutine(h);
    // No step in between: the frame and its locals must be gone when StopRoutine returns.
    EXPECT_EQ(resource.use_count(), 1);
    const int before = r.ticks;
    rt.RunFrames(2);
    EXPECT_GT(r.ticks, before);
}

TEST_F(RoutineTest, StoppingAParentAlsoStopsTheChildItWaitsFor) {
    auto h = r.StartRoutine(r.Parent());
    // Starting the parent runs straight into the child, up to the child's own wait, so this entry
    // exists before any frame.
    EXPECT_EQ(r.frameAt("child1"), 0);
    r.StopRoutine(h);
    rt.RunFor(0.3f);
    EXPECT_EQ(r.frameAt("childEnd1"), -1);
    EXPECT_EQ(r.frameAt("afterChild"), -1);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    auto resource = std::make_shared<int>(1);
    r.StartRoutine(r.HoldsResource(resource));
    Destroy(go);
    rt.Step(1.f / 60);
    EXPECT_EQ(resource.use_count(), 1);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithAWarning) {
    testsupport::LogCapture logs;
    go.SetActive(false);
    // WaitGame marks "start" before it waits, so the empty log below shows that no part of the
    // body ran.
    EXPECT_FALSE(r.StartRoutine(r.WaitGame(1.f)));
    EXPECT_TRUE(logs.Contains("is inactive"));
    EXPECT_TRUE(r.log.empty());
}

class Caller : public Behaviour {
public:
    int calls = 0;
    // Registering in the constructor makes the name known by the time AddComponent hands the
    // object back.
    Caller() { RegisterMethod("Ping", [this] { ++calls; }); }
};

TEST(InvokeTest, NamedCallsRunAfterTheirDelayAndCanBeCancelled) {
    Runtime rt;
    auto& go = GameObject::Create("c");
    auto& c = go.AddComponent<Caller>();
    c.Invoke("Ping", 0.5f);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    rt.RunFor(0.4f);
    EXPECT_EQ(c.calls, 0);
    rt.RunFor(0.2f);
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.IsInvoking("Ping"));

    c.Invoke("Ping", 0.1f);
    c.CancelInvoke("Ping");
    // Without a name the question covers any pending call.
    EXPECT_FALSE(c.IsInvoking());
    rt.RunFor(0.3f);
    EXPECT_EQ(c.calls, 1);

    c.InvokeRepeating("Ping", 0.f, 0.1f);
    rt.RunFor(0.35f);
    // One call was counted before, so this asks for at least three new ones. Due times 0, 0.1, 0.2
    // and 0.3 s lie within 0.35 s, which leaves room for one to slip.
    EXPECT_GE(c.calls, 4);
    go.SetActive(false);  // deactivation cancels pending calls
    EXPECT_FALSE(c.IsInvoking("Ping"));
}

TEST(InvokeTest, UnknownNameWarnsAndSchedulesNothing) {
    Runtime rt;
    testsupport::LogCapture logs;
    auto& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Nope", 0.f);
    EXPECT_FALSE(c.IsInvoking());
    EXPECT_TRUE(logs.Contains("Nope"));
}

TEST(InvokeTest, GameTimeCallsWaitWhileTimeIsFrozen) {
    Runtime rt;
    auto& c = GameObject::Create("c").AddComponent<Caller>();
    c.Invoke("Ping", 0.1f);
    Time::SetTimeScale(0.f);
    rt.RunFrames(30);
    EXPECT_EQ(c.calls, 0);
    Time::SetTimeScale(1.f);
    rt.RunFrames(10);
    EXPECT_EQ(c.calls, 1);
}

}  // namespace

namespace {

// Routines with frames of two sizes (the buffer lives across the wait, so
// it is in the frame); never resumed, only made and destroyed.
template <size_t N>
Routine Holding() {
    // volatile keeps the compiler from dropping the buffer, so N really decides the size of the
    // frame.
    volatile char buf[N];
    buf[0] = 1;
    co_await NextFrame();
    buf[N - 1] = buf[0];
}

// Takes the coroutine out of its Routine, so the caller has to destroy it through keep. The
// address returned is that of the frame.
void* FrameOf(Routine r, Routine::Handle& keep) {
    keep = r.Release();
    return keep.address();
}

}  // namespace

// Frames are kept by size: a freed one is handed to the next routine of its
// size, never to a bigger one; the first of a size leaves a spare, so a
// second one at once needs no new frame either.
TEST(RoutineFrames, AFreedFrameGoesToTheNextRoutineOfItsSizeNeverToABiggerOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames are not recycled under the address checker";
#endif
    Routine::Handle s1, s2, s3, b1;
    void* small1 = FrameOf(Holding<2000>(), s1);
    void* small2 = FrameOf(Holding<2000>(), s2);
    EXPECT_NE(small1, small2);
    // Frees the first frame while the second stays in use. The bigger routine asks next and must
    // not get it; the small one after that must get exactly this address.
    s1.destroy();
    void* big = FrameOf(Holding<3000>(), b1);
    EXPECT_NE(big, small1) << "a small frame went to a bigger routine";
    EXPECT_EQ(FrameOf(Holding<2000>(), s3), small1);
    // s1 was destroyed above and must not be destroyed again; the other three are still suspended
    // and end here.
    s2.destroy();
    s3.destroy();
    b1.destroy();
}
