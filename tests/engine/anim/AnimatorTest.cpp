/*
 * Drives an Animator through a small state machine by stepping a Runtime in fixed frames and
 * reading back state names, normalized time, parameters and poses. Passenger() builds a new
 * controller on each call, and the AnimatorTest fixture gives one to an animator and then records
 * the states it enters. A typical test sets parameters, steps a frame so that transitions are
 * evaluated, and compares the result. The bind-ahead and no-controller tests build their own
 * Runtime instead, the first to compare two rigs side by side and the second to use an animator
 * that was never set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A passenger-like machine: idle and walk on a bool, an "Angry" reaction from
// any state on a trigger that returns to idle when its clip ends, a run on a
// float threshold, and a "Wave" trigger that only the walk state listens to.
std::shared_ptr<AnimatorController> Passenger() {
    auto c = AnimatorController::Create("Passenger");
    c->AddBool("Walk");
    c->AddTrigger("Angry");
    c->AddTrigger("Wave");
    c->AddFloat("Speed", 0.f);
    auto walk = AnimationClip::Create("Walk", 1.f, true);
    // Idle is added first and no entry state is named, so this is where the machine starts; adding
    // another state ahead of it would change what most tests here expect.
    c->AddState("Idle", AnimationClip::Create("Idle", 2.f, true));
    c->AddState("Walk", walk);
    // Run holds the same clip object as Walk rather than a copy. ClipLengthsByName depends on this
    // sharing to check that five states list only four clips.
    c->AddState("Run", walk, 2.f);
    c->AddState("Angry", AnimationClip::Create("Angry", 1.5f, false));
    c->AddState("Wave", AnimationClip::Create("Wave", 0.5f, false));
    c->AddTransition("Idle", "Walk").WhenBool("Walk", true);
    c->AddTransition("Walk", "Idle").WhenBool("Walk", false);
    // This condition and the one that leads back both use 0.5 and both are strict, so a speed of
    // exactly 0.5 changes nothing: Walk stays Walk and Run stays Run.
    c->AddTransition("Walk", "Run").WhenGreater("Speed", 0.5f);
    c->AddTransition("Run", "Walk").WhenLess("Speed", 0.5f);
    c->AddTransition("Walk", "Wave").WhenTrigger("Wave");
    // Exit time is in normalized time, so 1 means the end of the clip: 0.5 s after entering Wave.
    // No parameter is tested on this way out.
    c->AddTransition("Wave", "Walk").ExitTime(1.f);
    c->AddAnyStateTransition("Angry").WhenTrigger("Angry");
    c->AddTransition("Angry", "Idle").ExitTime(1.f);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller is set before the listener is added, so the initial entry into Idle is
        // not recorded. Swapping these two lines could put an extra "Idle" at the front of the
        // list that tests compare exactly.
        animator.SetRuntimeAnimatorController(Passenger());
        animator.onStateEntered.AddListener([this](const std::string& s) { entered.push_back(s); });
    }
    // Advances one frame of 1/60 s. Tests call it after setting a parameter because the expected
    // state change shows up in the next step, not in the setter.
    void Frame() { rt.Step(1.f / 60.f); }

    // Members are initialised in declaration order, so the runtime exists before
    // GameObject::Create runs, which is given no runtime as an argument. Keep rt first.
    Runtime rt;
    GameObject& go = GameObject::Create("passenger");
    Animator& animator = go.AddComponent<Animator>();
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, StartsInEntryStateAtTimeZero) {
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.f);
    rt.RunFor(1.f);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // One second of the 2 s idle clip is 0.5 in normalized time. The tolerance of 0.02 is 0.04 s
    // of clip, a little over two frames.
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumedByItsTransition) {
    animator.SetTrigger("Angry");
    EXPECT_TRUE(animator.IsTriggerSet("Angry"));
    Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "Angry");
    EXPECT_FALSE(animator.IsTriggerSet("Angry"));
    // Consumed: the any-state transition does not restart the reaction every frame.
    rt.RunFor(1.f);
    // One frame and one second into a 1.5 s clip, the reaction is still running. A restart would
    // also leave this name unchanged, so the list of entries checked next is what proves there was
    // only one.
    EXPECT_EQ(animator.GetCurrentStateName(), "Angry");
    EXPECT_EQ(entered, (std::vector<std::string>{"Angry"}));
    // The clip's end (exit time 1) leads back to idle.
    rt.RunFor(0.6f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerNoTransitionTestsStaysSetUntilOneDoes) {
    animator.SetTrigger("Wave");  // only the walk state listens for it
    rt.RunFrames(30);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator.IsTriggerSet("Wave"));

    animator.SetBool("Walk", true);
    // The Wave trigger is already pending when Walk is entered, yet this frame ends in Walk. A
    // frame takes at most one transition here, so the wave needs a second frame.
    Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
    Frame();
    EXPECT_EQ(animator.GetCurrentStateName(), "Wave");
    EXPECT_FALSE(animator.IsTriggerSet("Wave"));

    // Setting and then resetting leaves the trigger clear while the wave plays. If it stayed set,
    // Walk would go straight back to Wave after the 0.5 s clip, and the check 0.6 s later would
    // fail.
    animator.SetTrigger("Wave");
    animator.ResetTrigger("Wave");
    rt.RunFor(0.6f);  // the wave ends, back to walking; nothing re-fires it
    EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, BoolAndFloatParametersDriveTransitions) {
    struct Step {
        const char* param;
        float value;  // bools: 0 or 1
        const char* expected;
    };
    // The steps build on each other, since one animator runs through them in order. Speed has to
    // drop to 0.2 before the Walk bool is cleared because Run has no transition on that bool; only
    // Walk leads to Idle.
    const Step steps[] = {
        {"Walk", 1, "Walk"},     {"Speed", 0.7f, "Run"},
        {"Speed", 0.5f, "Run"},  // 0.5 is neither > nor < 0.5
        {"Speed", 0.2f, "Walk"}, {"Walk", 0, "Idle"},
        {"Speed", 0.9f, "Idle"},  // run only from walk
    };
    for (const Step& s : steps) {
        // The name is wrapped in a std::string so that its text is compared; comparing a const
        // char* with a literal would compare addresses.
        if (std::string(s.param) == "Walk")
            animator.SetBool(s.param, s.value != 0);
        else
            animator.SetFloat(s.param, s.value);
        Frame();
        EXPECT_EQ(animator.GetCurrentStateName(), s.expected) << s.param << " = " << s.value;
    }
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.9f);
}

TEST_F(AnimatorTest, SwappingControllerRestartsAtEntryAndKeepsMatchingParameters) {
    animator.SetBool("Walk", true);
    animator.SetFloat("Speed", 0.3f);
    Frame();
    // An ASSERT rather than an EXPECT, because the rest of the test means nothing unless the
    // animator has left its entry state before the swap.
    ASSERT_EQ(animator.GetCurrentStateName(), "Walk");

    auto other = AnimatorController::Create("Leaving");
    other->AddBool("Walk");
    other->AddBool("Speed");  // same name, other type: not carried over
    other->AddFloat("Extra", 2.f);
    other->AddState("Turn", AnimationClip::Create("Turn", 0.4f));
    other->AddState("Exit", AnimationClip::Create("Exit", 3.f, true));
    // Exit is the second state added. Naming it here shows that an explicit entry state wins over
    // the order of adding, which is what decides in Passenger().
    other->SetEntryState("Exit");
    animator.SetRuntimeAnimatorController(other);

    // The new entry state, its time and its parameters are all read without stepping a frame, so
    // the swap has to take effect inside the setter.
    EXPECT_EQ(animator.GetCurrentStateName(), "Exit");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.f);
    EXPECT_TRUE(animator.GetBool("Walk"));
    EXPECT_FALSE(animator.GetBool("Speed"));
    EXPECT_FLOAT_EQ(animator.GetFloat("Extra"), 2.f);
    EXPECT_FALSE(animator.HasParameter("Angry"));
    EXPECT_EQ(entered.back(), "Exit");

    // And back: the original controller's defaults fill what the other lacked.
    animator.SetRuntimeAnimatorController(Passenger());
    // Walk is still true, but the state is Idle because no frame has evaluated the Idle to Walk
    // transition yet.
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator.GetBool("Walk"));
    // Speed was 0.3 under the first controller. The value did not survive the controller in
    // between, where that name was a bool, so the default of 0 is back.
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.f);
}

TEST_F(AnimatorTest, ClipLengthsByName) {
    struct Case {
        const char* clip;
        // An empty optional means that no clip has this name, which keeps a missing clip distinct
        // from one of length zero.
        std::optional<float> length;
    };
    const Case cases[] = {
        {"Walk", 1.f}, {"Angry", 1.5f}, {"Wave", 0.5f}, {"Missing", std::nullopt}, {"", std::nullopt}};
    // Lookup goes by clip name, not by state name. Exact comparison works because the lengths are
    // the same literals the clips were created with.
    for (const Case& c : cases) EXPECT_EQ(animator.GetClipLength(c.clip), c.length) << c.clip;

    // Clips are listed once each, in state order, even when two states share one.
    std::vector<std::string> names;
    for (auto& clip : animator.GetClips()) names.push_back(clip->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Walk", "Angry", "Wave"}));

    // An animator that never got a controller has to answer both queries with an empty result.
    Animator& bare = GameObject::Create("bare").AddComponent<Animator>();
    EXPECT_EQ(bare.GetClipLength("Walk"), std::nullopt);
    EXPECT_TRUE(bare.GetClips().empty());
}

TEST_F(AnimatorTest, PlayUnknownStateWarnsAndChangesNothing) {
    testsupport::LogCapture log;
    rt.RunFor(0.5f);
    // Half a second of playback moves the time away from zero, so a failed Play that wrongly
    // rewound the state would be noticed below.
    const float before = animator.normalizedTime();
    animator.Play("Dance");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'passenger': state 'Dance' could not be found"));
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), before);
    EXPECT_EQ(entered.size(), 0u);

    // The last argument is the normalized time to start from. At 0.5 of a 1.5 s clip there is 0.75
    // s left, so the 0.8 s run below goes past the end and takes the exit transition to Idle. The
    // state changes at once, without a frame.
    animator.Play("Angry", -1, 0.5f);
    EXPECT_EQ(animator.GetCurrentStateName(), "Angry");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
    rt.RunFor(0.8f);  // the rest of the clip, then its exit transition
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnknownParameterWarnsAndReadsDefault) {
    testsupport::LogCapture log;
    animator.SetBool("Jump", true);
    EXPECT_FALSE(animator.GetBool("Jump"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Animator on 'passenger': parameter 'Jump' does not exist"));
    // Walk exists but is a bool. The mismatched write is refused with its own message and not
    // converted, so the bool still reads false afterwards.
    animator.SetFloat("Walk", 1.f);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "Animator on 'passenger': parameter 'Walk' is a bool, not a float"));
    EXPECT_FALSE(animator.GetBool("Walk"));
}

TEST_F(AnimatorTest, ReenablingRestartsAtEntryWithDefaults) {
    animator.SetBool("Walk", true);
    Frame();
    ASSERT_EQ(animator.GetCurrentStateName(), "Walk");
    // With keepStateOnDisable left at its default, switching the game object off and on drops both
    // the state and the parameter values.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator.GetBool("Walk"));

    // The second half turns the flag on and disables the component instead of the game object.
    // Walk has to be set again first because the restart above cleared it.
    animator.keepStateOnDisable = true;
    animator.SetBool("Walk", true);
    Frame();
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.GetCurrentStateName(), "Walk");
}

// A character's second set, bound ahead while the first plays: the first
// set's pose, state and parameters are untouched, and the swap, the blend
// and the way back give the very pose an unprepared character gets.
TEST(AnimatorBindAhead, ASetBoundAheadPosesAsOneBoundAtTheSwap) {
    Runtime rt;
    // Builds a controller with a single looping state whose clip moves one named bone from the
    // origin to the given position over one second. The two sets animate different bones, so each
    // leaves the other's bone alone.
    auto set = [](const char* name, const char* bone, glm::vec3 to) {
        auto c = AnimatorController::Create(name);
        c->AddBool("Walk");
        auto clip = AnimationClip::Create(std::string(name) + "Clip", 1.f, true);
        clip->AddCurve(bone, CurveProperty::Position, {{0.f, {0, 0, 0}}, {1.f, to}});
        c->AddState("Go", clip);
        return c;
    };
    auto arriving = set("Arriving", "Hip", {0, 0.2f, 0});
    auto leaving = set("Leaving", "Arm", {0.5f, 0, 0});
    struct Rig {
        Animator* animator;
        Transform* hip;
        Transform* arm;
    };
    auto make = [&](const char* name) {
        auto& root = GameObject::Create(name);
        // The bones carry the names that the curves address and are created under the root before
        // the controller is assigned. The rig only points at these objects and does not own them.
        Rig r{&root.AddComponent<Animator>(), &GameObject::Create("Hip", &root.transform()).transform(),
              &GameObject::Create("Arm", &root.transform()).transform()};
        // The first set has no curve for the arm, so this resting position should hold until the
        // swap. The check after the first set relies on it.
        r.arm->localPosition = {0.3f, 1.2f, 0};
        r.animator->SetRuntimeAnimatorController(arriving);
        return r;
    };
    Rig plain = make("plain"), ahead = make("ahead");
    rt.RunFor(0.3f);
    ahead.animator->SetBool("Walk", true);
    plain.animator->SetBool("Walk", true);
    // Taken just before binding, with no frame in between, so any change in time would come from
    // BindBonesOf itself.
    const float timeBefore = ahead.animator->normalizedTime();
    ahead.animator->BindBonesOf(*leaving);
    EXPECT_EQ(ahead.animator->runtimeAnimatorController(), arriving);
    EXPECT_EQ(ahead.animator->GetCurrentStateName(), "Go");
    EXPECT_FLOAT_EQ(ahead.animator->normalizedTime(), timeBefore);
    EXPECT_TRUE(ahead.animator->GetBool("Walk"));

    auto same = [&](const char* when) {
        for (auto [a, b] : {std::pair{plain.hip, ahead.hip}, std::pair{plain.arm, ahead.arm}}) {
            EXPECT_NEAR(glm::distance(glm::vec3(a->localPosition), glm::vec3(b->localPosition)), 0.f, 1e-5f) << when << " " << a->gameObject().name;
        }
    };
    rt.RunFor(0.2f);
    same("first set");
    EXPECT_NEAR(glm::distance(glm::vec3(ahead.arm->localPosition), glm::vec3(0.3f, 1.2f, 0)), 0.f, 1e-5f);
    for (float t : {0.1f, 0.4f}) {  // in the swap's blend, then past it
        // The swap happens on the first pass only. The second pass continues from there, so the
        // comparisons fall 0.1 s and 0.5 s after the swap. The exact float test works because t is
        // a copy of the same literal.
        if (t == 0.1f) {
            plain.animator->SetRuntimeAnimatorController(leaving);
            ahead.animator->SetRuntimeAnimatorController(leaving);
        }
        rt.RunFor(t);
        same("second set");
    }
    // Matching rigs would also satisfy the comparison if neither arm had moved, so this checks
    // that the arm has left its resting x of 0.3.
    EXPECT_GT(ahead.arm->localPosition.x, 0.35f) << "the arm is not animated by the second set";
    plain.animator->SetRuntimeAnimatorController(arriving);
    ahead.animator->SetRuntimeAnimatorController(arriving);
    rt.RunFor(0.5f);
    same("back to the first");
}

// Receives clip events by name, the way scene designers bind them.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void Awake() override {
        // The clip event carries only a string; registering the method under that name is what
        // connects the event to the counter.
        RegisterMethod("Footstep", [this] { ++steps; });
    }
};

TEST_F(AnimatorTest, ClipEventsFireOncePerPassAndScaleWithSpeed) {
    // The counter sits on the same game object as the animator, so the event is observed along two
    // paths: the registered method and the animationEvent listener.
    auto& counter = go.AddComponent<StepCounter>();
    auto c = AnimatorController::Create("Steps");
    auto clip = AnimationClip::Create("Walk", 1.f, true);
    clip->AddEvent(0.f, "Footstep").AddEvent(0.5f, "Footstep");
    c->AddState("Walk", clip);
    animator.SetRuntimeAnimatorController(c);
    std::vector<std::string> heard;
    animator.animationEvent.AddListener([&](const std::string& n) { heard.push_back(n); });

    rt.RunFor(2.f);  // passes 0 and 1: events at 0, .5, 1, 1.5 (2.0 is not yet passed)
    EXPECT_EQ(counter.steps, 4);
    EXPECT_EQ(heard.size(), 4u);

    // At double speed, one second of game time covers two seconds of the clip, which is two passes
    // with two events each: 4 + 4 = 8.
    animator.speed = 2.f;
    rt.RunFor(1.f);  // two more passes
    EXPECT_EQ(counter.steps, 8);
}

TEST(AnimatorNoController, OperationsWarnOnceAndDoNothing) {
    Runtime rt;
    testsupport::LogCapture log;
    Animator& a = GameObject::Create("npc").AddComponent<Animator>();
    a.SetTrigger("Angry");
    a.SetBool("Walk", true);
    a.Play("Idle");
    rt.RunFrames(3);
    EXPECT_EQ(a.GetCurrentStateName(), "");
    // The count looks for the text of the first refused call, so it shows that this warning is not
    // repeated by the later calls or by the three frames.
    EXPECT_EQ(log.Count("Animator on 'npc' has no controller (SetTrigger 'Angry')"), 1u);
}

}  // namespace
