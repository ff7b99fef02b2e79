/*
 * Checks the easing curves and the Tween component by adding tweens to a game object, stepping a
 * Runtime and reading the transform, callbacks and playing flag. Tweens are added under an id,
 * adjusted through the reference that Add returns, and then started by that id. The TweenTest
 * fixture supplies one object and component, while the loop-mode and auto-play tests create their
 * own so that each begins from a fresh clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject& go = GameObject::Create("door");
    Tween& tween = go.AddComponent<Tween>();
    float x() const { return go.transform().localPosition.x; }
};

TEST(Ease, EndpointsAndShape) {
    struct Case {
        Ease ease;
        float at25, at50;
    };
    // The other curves at a quarter: OutQuad is 1 - 0.75^2 = 0.4375 and InOutQuad is 2 * 0.25^2 =
    // 0.125. The inputs and results are exact binary fractions, which suits the tight float
    // comparison.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},    {Ease::SmoothStep, 0.15625f, 0.5f},  // 3t^2 - 2t^3
        {Ease::InQuad, 0.0625f, 0.25f}, {Ease::OutQuad, 0.4375f, 0.75f},    {Ease::InOutQuad, 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 0.f), 0.f);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 1.f), 1.f);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 0.25f), c.at25);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 0.5f), c.at50);
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, -3.f), 0.f);  // clamped
        EXPECT_FLOAT_EQ(EaseEvaluate(c.ease, 7.f), 1.f);
    }
}

TEST_F(TweenTest, ForwardThenBackwardReturnsExactlyToStart) {
    auto& t = tween.AddMove("OpenCage", {0, 0, 0}, {2, 0, 0}, 1.f);
    t.ease = Ease::SmoothStep;
    int completed = 0, rewound = 0;
    t.onComplete.AddListener([&] { ++completed; });
    t.onRewound.AddListener([&] { ++rewound; });

    ASSERT_TRUE(tween.Restart("OpenCage"));
    rt.RunFor(0.5f);
    EXPECT_TRUE(tween.IsPlaying("OpenCage"));
    EXPECT_NEAR(x(), 1.f, 0.1f);  // smooth step crosses the middle at half time

    // Backward runs from where it is now, not from the end.
    ASSERT_TRUE(tween.PlayBackward("OpenCage"));
    rt.RunFor(0.3f);
    EXPECT_GT(x(), 0.f);
    EXPECT_LT(x(), 1.f);
    rt.RunFor(0.3f);
    EXPECT_FLOAT_EQ(x(), 0.f);
    EXPECT_FALSE(tween.IsPlaying("OpenCage"));
    EXPECT_EQ(rewound, 1);
    // The first run was turned round halfway, so it must count as a rewind and not as a
    // completion.
    EXPECT_EQ(completed, 0);

    tween.PlayForward("OpenCage");
    rt.RunFor(1.1f);
    EXPECT_FLOAT_EQ(x(), 2.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsPlaying("OpenCage"));
}

TEST_F(TweenTest, RestartSnapsToStartAndHonoursDelay) {
    auto& t = tween.AddMove("m", {1, 0, 0}, {3, 0, 0}, 0.5f);
    t.delay = 0.5f;
    // Places the object away from both ends, so that reading 1 right after Restart proves the snap
    // happens at once, before any frame and before the delay has passed.
    go.transform().localPosition = {9, 9, 9};
    tween.Restart("m");
    EXPECT_FLOAT_EQ(x(), 1.f);
    rt.RunFor(0.45f);
    EXPECT_FLOAT_EQ(x(), 1.f);
    // A tween that is still waiting out its delay counts as playing. The total of 1.05 s reached
    // below covers the 0.5 s delay plus the 0.5 s move.
    EXPECT_TRUE(tween.IsPlaying("m"));
    rt.RunFor(0.6f);
    EXPECT_FLOAT_EQ(x(), 3.f);
}

TEST_F(TweenTest, LoopModes) {
    struct Case {
        TweenLoop loop;
        int loops;
        float after;      // seconds
        float expectedX;  // 0 -> 1 over 1 s, linear
        bool playing;
    };
    // The loops value counts single passes, not round trips, and -1 with PingPong runs without
    // end. Two ping-pong passes finish back at 0, and 1.25 s is a quarter into the second,
    // backward pass, giving 0.75. After 10.25 s, ten passes are done and the eleventh runs
    // forward, giving 0.25.
    const Case cases[] = {
        {TweenLoop::None, -1, 2.5f, 1.f, false},    {TweenLoop::Loop, 3, 1.5f, 0.5f, true},
        {TweenLoop::Loop, 3, 3.5f, 1.f, false},     {TweenLoop::PingPong, 2, 1.25f, 0.75f, true},
        {TweenLoop::PingPong, 2, 2.5f, 0.f, false}, {TweenLoop::PingPong, -1, 10.25f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.loop) << " x" << c.loops << " at " << c.after);
        Runtime local;
        GameObject& g = GameObject::Create("g");
        Tween& tw = g.AddComponent<Tween>();
        auto& t = tw.AddMove("t", {0, 0, 0}, {1, 0, 0}, 1.f);
        t.loop = c.loop;
        t.loops = c.loops;
        tw.Restart("t");
        local.RunFor(c.after, 1.f / 64.f);  // exact binary steps keep the samples on the marks
        EXPECT_NEAR(g.transform().localPosition.x, c.expectedX, 1e-3f);
        EXPECT_EQ(tw.IsPlaying("t"), c.playing);
    }
}

TEST_F(TweenTest, FadeScaleAndRotateReachTheirTargets) {
    std::vector<float> alphas;
    // The callback sees every value the fade produces. The checks below need the first to be
    // exactly 0, the last exactly 1 and none to step backwards.
    tween.AddFade("show", 0.f, 1.f, 0.5f, [&](float a) { alphas.push_back(a); });
    tween.AddScale("show", {1, 1, 1}, {2, 2, 2}, 0.5f);
    tween.AddRotate("show", {0, 0, 0}, {0, 90, 0}, 0.5f);
    tween.Restart("show");  // one id drives all three
    rt.RunFor(0.6f);
    ASSERT_FALSE(alphas.empty());
    EXPECT_FLOAT_EQ(alphas.front(), 0.f);
    EXPECT_FLOAT_EQ(alphas.back(), 1.f);
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_EQ(go.transform().localScale, glm::vec3(2.f));
    EXPECT_NEAR(go.transform().localEulerAngles().y, 90.f, 1e-3f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    tween.AddMove("scaled", {0, 0, 0}, {1, 0, 0}, 0.5f);
    // There is no callback for the alpha, so the result is read through Progress() instead.
    auto& ui = tween.AddFade("ui", 0.f, 1.f, 0.5f, nullptr);
    ui.unscaledTime = true;
    tween.Restart("scaled");
    tween.Restart("ui");
    // With game time stopped, the scaled tween stays at its start but still reports that it is
    // playing, while the unscaled one finishes.
    Time::SetTimeScale(0.f);
    rt.RunFrames(60);
    EXPECT_TRUE(tween.IsPlaying("scaled"));
    EXPECT_FLOAT_EQ(x(), 0.f);
    EXPECT_FALSE(tween.IsPlaying("ui"));
    EXPECT_FLOAT_EQ(ui.Progress(), 1.f);
}

TEST_F(TweenTest, UnknownIdWarns) {
    testsupport::LogCapture log;
    EXPECT_FALSE(tween.Restart("nope"));
    EXPECT_FALSE(tween.IsPlaying("nope"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Tween on 'door': no tween with id 'nope' to restart"));
}

TEST(TweenAutoPlay, StartsWithTheComponent) {
    Runtime rt;
    GameObject& g = GameObject::Create("arrow");
    Tween& tw = g.AddComponent<Tween>();
    tw.autoPlay = true;
    auto& t = tw.AddMove("bob", {0, 0, 0}, {0, 1, 0}, 0.5f);
    t.loop = TweenLoop::PingPong;
    // Setting autoPlay and adding the tween start nothing by themselves; playback begins with the
    // first frame, which leaves time to set options such as the loop mode.
    EXPECT_FALSE(tw.IsPlaying("bob"));
    rt.RunFrames(1);
    EXPECT_TRUE(tw.IsPlaying("bob"));
}

}  // namespace
