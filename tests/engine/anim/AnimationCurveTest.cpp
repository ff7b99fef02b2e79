/*
 * Checks keyframe animation at three levels: a curve evaluated by itself, clips played by an
 * Animator on a small bone hierarchy, and clip events timed on the engine's clock. A last test
 * covers building objects from a Template. The pose tests share a fixture whose controller
 * switches between a swing and a lift on one bool. They move the animator by hand with Advance, so
 * the sampled times are exact, while the event test lets the Runtime run its frames.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

TEST(TransformCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
    struct Case {
        CurveInterpolation mode;
        float t;
        float expected;
    };
    // Up to 10 and back to 0, the same in x, y and z, so checking y is enough. Linear at 0.5 is
    // halfway, 5; before the first and after the last key the end value holds. Step keeps the
    // earlier key until the next one is reached: still 0 at 0.99.
    const std::vector<Keyframe> keys{{0.f, glm::vec3(0.f)}, {1.f, glm::vec3(10.f)}, {2.f, glm::vec3(0.f)}};
    const Case cases[] = {
        {CurveInterpolation::Linear, -1.f, 0.f}, {CurveInterpolation::Linear, 0.5f, 5.f},
        {CurveInterpolation::Linear, 1.5f, 5.f}, {CurveInterpolation::Linear, 3.f, 0.f},
        {CurveInterpolation::Step, 0.99f, 0.f},  {CurveInterpolation::Step, 1.2f, 10.f},
        // Through the keys exactly, and eased (flat ends, overshoot-free peak here).
        {CurveInterpolation::Smooth, 1.f, 10.f}, {CurveInterpolation::Smooth, 2.f, 0.f},
    };
    for (const Case& c : cases) {
        TransformCurve curve{"b", CurveProperty::Position, c.mode, keys};
        EXPECT_NEAR(curve.Evaluate(c.t).y, c.expected, 1e-4f) << int(c.mode) << " at " << c.t;
    }
    TransformCurve smooth{"b", CurveProperty::Position, CurveInterpolation::Smooth, keys};
    // Eases out of the first key: slower than the straight line near it.
    EXPECT_LT(smooth.Evaluate(0.1f).y, 1.f);
    // By the middle of the segment the eased curve has caught up with the straight line, which is
    // at 5 there.
    EXPECT_GT(smooth.Evaluate(0.5f).y, 4.f);
    // A curve without keys gives the neutral value of its property: zero here, but one for scale,
    // since a scale of zero would make the bone vanish.
    EXPECT_EQ(TransformCurve{}.Evaluate(1.f), glm::vec3(0.f));
    TransformCurve scale;
    scale.property = CurveProperty::Scale;
    EXPECT_EQ(scale.Evaluate(1.f), glm::vec3(1.f));
}

// A two-bone figure: curves sit on the rest pose of each bone.
class PoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These values are the rest pose that the tests measure against, so they are set before
        // the animator gets its controller.
        arm.transform().localPosition = {0.3f, 1.f, 0.f};
        hand.transform().localScale = glm::vec3(2.f);
        auto swing = AnimationClip::Create("Swing", 1.f, true);
        swing->AddCurve("arm", CurveProperty::Rotation, {{0.f, {0, 0, 0}}, {0.5f, {90, 0, 0}}, {1.f, {0, 0, 0}}},
                        CurveInterpolation::Linear);
        // The path starts below the animator's object and names each parent on the way.
        swing->AddCurve("arm/hand", CurveProperty::Scale, {{0.f, glm::vec3(1.f)}, {1.f, glm::vec3(1.5f)}},
                        CurveInterpolation::Linear);
        auto lift = AnimationClip::Create("Lift", 1.f, false);
        // A single key holds at all times: a constant 0.5 on top of the rest height of 1.
        lift->AddCurve("arm", CurveProperty::Position, {{0.f, {0, 0.5f, 0}}});
        controller->AddBool("Lift");
        controller->AddState("Swing", swing);
        controller->AddState("Lift", lift);
        // Half a second of blending into the lift; the transition back has no fade and cuts.
        controller->AddTransition("Swing", "Lift").WhenBool("Lift", true).Fade(0.5f);
        controller->AddTransition("Lift", "Swing").WhenBool("Lift", false);
        animator.SetRuntimeAnimatorController(controller);
    }
    float ArmPitch() const { return glm::degrees(glm::pitch(arm.transform().localRotation)); }

    // The order of these members matters: the objects are created in a running Runtime, and each
    // child needs its parent to exist already.
    Runtime rt;
    GameObject& root = GameObject::Create("figure");
    GameObject& arm = GameObject::Create("arm", &root.transform());
    GameObject& hand = GameObject::Create("hand", &arm.transform());
    Animator& animator = root.AddComponent<Animator>();
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create("Figure");
};

TEST_F(PoseTest, CurvesMoveBonesRelativeToTheirRestPose) {
    animator.Advance(0.25f);
    // 0.25 s is halfway between the keys at 0 and 0.5 s, so half of 90 degrees.
    EXPECT_NEAR(ArmPitch(), 45.f, 0.5f);
    // A scale curve multiplies the rest scale: a quarter of the way from 1 to 1.5 is 1.125, times
    // 2 gives 2.25. The arm has no position curve in this clip and stays where it was.
    EXPECT_NEAR(hand.transform().localScale.x, 2.f * 1.125f, 1e-4f);
    EXPECT_EQ(arm.transform().localPosition, glm::vec3(0.3f, 1.f, 0.f));
    // Looping: 1.25 s is a quarter into the second pass.
    animator.Advance(1.f);
    EXPECT_NEAR(ArmPitch(), 45.f, 0.5f);
}

TEST_F(PoseTest, TransitionCrossFadesFromTheHeldPose) {
    animator.Advance(0.5f);  // arm at 90 degrees
    ASSERT_NEAR(ArmPitch(), 90.f, 0.5f);
    animator.SetBool("Lift", true);
    animator.Advance(1.f / 60.f);
    ASSERT_TRUE(animator.IsInState("Lift"));
    EXPECT_TRUE(animator.isInTransition());
    // The fade starts in the frame the transition fires. Weights on the
    // clock: a quarter, then half, then all of the new pose.
    const float steps[][2] = {{0.125f, 0.25f}, {0.125f, 0.5f}, {0.5f, 1.f}};
    // The rest scale 2 times the curve's 1.25 halfway through the clip.
    const float heldScale = 2.5f;  // the pose last applied, at 0.5 s
    const float heldPitch = ArmPitch();
    // With a fade of 0.5 s, 0.125 s is a weight of 0.25. The last step brings the total to 0.75 s,
    // past the end, and the weight stops at 1.
    for (auto& s : steps) {
        animator.Advance(s[0]);
        EXPECT_NEAR(animator.transitionWeight(), s[1], 1e-4f);
        // At a weight of 0.25 the pitch is 90 x 0.75 = 67.5 degrees, the arm's height 1.125 and
        // the hand's scale 2.375.
        const float w = s[1];
        // The lift has no rotation curve: its pose keeps the rest rotation.
        EXPECT_NEAR(ArmPitch(), heldPitch * (1.f - w), 2.f) << w;
        EXPECT_NEAR(arm.transform().localPosition.y, 1.f + 0.5f * w, 1e-3f);
        // Bones a clip leaves alone go back to rest as well.
        EXPECT_NEAR(hand.transform().localScale.x, glm::mix(heldScale, 2.f, w), 1e-3f);
    }
    EXPECT_FALSE(animator.isInTransition());
    // Without a duration the way back cuts.
    animator.SetBool("Lift", false);
    // No time passes, yet the transition is taken and the new pose applied within this call.
    animator.Advance(0.f);
    EXPECT_TRUE(animator.IsInState("Swing"));
    EXPECT_FLOAT_EQ(animator.transitionWeight(), 1.f);
    EXPECT_NEAR(arm.transform().localPosition.y, 1.f, 1e-4f);
}

TEST_F(PoseTest, ControllerSwapBlendsAndMissingBonesWarnOnce) {
    testsupport::LogCapture log;
    animator.Advance(0.5f);
    auto other = AnimatorController::Create("Other");
    auto still = AnimationClip::Create("Still", 1.f, true);
    // The figure has no bone of this name. The clip therefore moves nothing, and the arm must fade
    // from 90 degrees back to its rest rotation.
    still->AddCurve("tail", CurveProperty::Rotation, {{0.f, {0, 10, 0}}});
    other->AddState("Still", still);
    animator.controllerFade = 0.2f;
    animator.SetRuntimeAnimatorController(other);
    // Setting the same controller again must not repeat the warning, hence the count of one.
    animator.SetRuntimeAnimatorController(other);
    EXPECT_EQ(log.Count("Animator on 'figure': clip 'Still' animates 'tail', which is not a child"), 1u);
    animator.Advance(0.1f);
    // Half of the 0.2 s controller fade has passed.
    EXPECT_NEAR(animator.transitionWeight(), 0.5f, 1e-4f);
    animator.Advance(0.1f);
    EXPECT_NEAR(ArmPitch(), 0.f, 0.5f);
}

TEST(ClipEventTimeTest, EventsAtClipSecondsFireOnTheVirtualClock) {
    Runtime rt;
    auto& go = GameObject::Create("bat");
    auto& animator = go.AddComponent<Animator>();
    auto clip = AnimationClip::Create("Swing", 0.6f, false);
    // The second event lies exactly on the end of a clip that does not loop, and has to fire all
    // the same.
    clip->AddEventAt(0.3f, "Impact").AddEventAt(0.6f, "Done");
    auto c = AnimatorController::Create("Bat");
    c->AddState("Idle");
    c->AddState("Swing", clip);
    animator.SetRuntimeAnimatorController(c);
    std::vector<std::pair<std::string, float>> heard;
    const float start = Time::time();
    animator.animationEvent.AddListener([&](const std::string& n) { heard.push_back({n, Time::time() - start}); });
    // Event times count from the start of the state, not from the end of the fade: Impact is due
    // 0.3 s after this call, not 0.4.
    animator.CrossFade("Swing", 0.1f);
    rt.RunFor(1.f);
    // The run goes 0.4 s past the end of the clip, so an event that fired twice would show here.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "Impact");
    // One and a half frames of slack, 0.025 s, as events are heard on whole frames.
    EXPECT_NEAR(heard[0].second, 0.3f, 1.5f / 60.f);
    EXPECT_EQ(heard[1].first, "Done");
    EXPECT_NEAR(heard[1].second, 0.6f, 1.5f / 60.f);
}

TEST(TemplateTest, InstantiatePlacesTheBuiltObjectAndAnEmptyTemplateWarns) {
    Runtime rt;
    testsupport::LogCapture log;
    auto& parent = GameObject::Create("effects");
    parent.transform().localPosition = {1.f, 0.f, 0.f};
    int built = 0;
    Template bullet("Bullet", [&](Transform* p) -> GameObject& {
        ++built;
        auto& go = GameObject::Create("Bullet", p);
        // A pose that Instantiate has to replace with the one it is given.
        go.transform().localPosition = {9.f, 9.f, 9.f};
        return go;
    });
    const glm::quat turn = QuatFromEuler({0.f, 90.f, 0.f});
    GameObject* a = Instantiate(bullet, {2.f, 3.f, 4.f}, turn, &parent.transform());
    GameObject* b = Instantiate(bullet, {0.f, 1.f, 0.f}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The build function runs once for each Instantiate, so the two objects share nothing through
    // the template.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    // The position asked for is in world space: under a parent at x = 1 the object still ends up
    // at x = 2.
    EXPECT_NEAR(glm::distance(a->transform().position(), glm::vec3(2.f, 3.f, 4.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(a->transform().forward(), turn * glm::vec3(0, 0, -1)), 0.f, 1e-5f);
    EXPECT_EQ(b->transform().parent(), nullptr);
    // An empty template gives null and a warning, so callers have to check the result.
    EXPECT_EQ(Instantiate(Template(), {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Instantiate: the template '' is empty"));
}

}  // namespace
