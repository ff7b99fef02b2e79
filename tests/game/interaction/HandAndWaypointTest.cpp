/*
 * Tests two components that work over time: a hand that swaps animator controllers for idle, walk
 * and pick, and a mover that travels along waypoints. The hand tests compare the animator's
 * current controller with those the fixture made, and the waypoint tests watch position, index and
 * isMoving. Frames and RunFor move time forward, so a check right after a call shows its immediate
 * effect and a check after them shows the timed one.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/MoveJoystick.h"
#include "game/interaction/PlayerHandController.h"
#include "game/interaction/WaypointFollower.h"
#include "support/GameFixture.h"

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::GameObject;

class HandTest : public testsupport::GameFixture {
protected:
    HandTest() {
        auto& go = GameObject::Create("Hand");
        animator = &go.AddComponent<engine::Animator>();
        hand = &go.AddComponent<game::PlayerHandController>();
        hand->idleController = Controller("Idle", 2.f);
        hand->walkController = Controller("Walk", 0.8f);
    }
    // Without a length the state gets a null clip, which makes a controller that has a state but
    // no clip to take a duration from.
    static std::shared_ptr<AnimatorController> Controller(const char* name, std::optional<float> clipLength) {
        auto c = AnimatorController::Create(name);
        c->AddState(name, clipLength ? AnimationClip::Create(name, *clipLength, true) : nullptr);
        return c;
    }
    // Compares pointers, so two controllers of the same name still count as different.
    bool Playing(const std::shared_ptr<AnimatorController>& c) const {
        return animator->runtimeAnimatorController() == c;
    }

    engine::Animator* animator = nullptr;
    game::PlayerHandController* hand = nullptr;
};

TEST_F(HandTest, PickPlaysForItsFirstClipThenFallsBackToIdle) {
    struct Case {
        std::optional<float> clip;
        float length;
    };
    // A pick controller without clips plays for one second.
    for (const Case& c : {Case{0.4f, 0.4f}, Case{std::nullopt, 1.f}}) {
        SCOPED_TRACE(c.length);
        hand->pickController = Controller("Pick", c.clip);
        hand->PlayIdle();
        Frames(1);
        hand->PlayPick();
        EXPECT_TRUE(hand->pick);
        EXPECT_TRUE(Playing(hand->pickController));
        hand->PlayIdle();  // ignored while picking
        // Looks 0.05 s before and after the end of the pick: a 0.4 s clip still plays at 0.35 s
        // and has given way to idle at 0.45 s.
        RunFor(c.length - 0.05f);
        EXPECT_TRUE(Playing(hand->pickController));
        RunFor(0.1f);
        EXPECT_FALSE(hand->pick);
        EXPECT_TRUE(Playing(hand->idleController));
    }
}

TEST_F(HandTest, WalkCutsAPickShort) {
    hand->pickController = Controller("Pick", 0.5f);
    Frames(1);
    hand->PlayPick();
    hand->PlayWalk();
    EXPECT_TRUE(Playing(hand->walkController));
    // Runs past the end of the 0.5 s pick, by which time the hand must have settled on idle.
    RunFor(0.6f);
    EXPECT_TRUE(Playing(hand->idleController));
}

TEST_F(HandTest, HandsWalkWhileTheJoystickShowsInUse) {
    auto& stick = GameObject::Create("Joystick").AddComponent<engine::MoveJoystick>();
    // Leaves the scripted axis as the stick's input, so a real keyboard or gamepad cannot disturb
    // the test.
    stick.readKeyboard = stick.readGamepad = false;
    hand->moveJoystick = &stick;
    RunFor(0.2f);
    EXPECT_TRUE(Playing(hand->idleController));

    stick.SetScriptedAxis({0.f, 1.f}, 0.5f);
    RunFor(0.2f);
    EXPECT_GT(stick.opacity, engine::MoveJoystick::kInUseOpacity);
    EXPECT_TRUE(Playing(hand->walkController));
    // Released, the stick fades below the in-use opacity and the hands idle.
    RunFor(0.6f);
    EXPECT_LE(stick.opacity, engine::MoveJoystick::kInUseOpacity);
    EXPECT_TRUE(Playing(hand->idleController));
}

// The second hand takes over on creation, and the first gets its place back by being switched off
// and on, so enabling counts and not just creation.
TEST_F(HandTest, InstanceFollowsTheLatestEnabledHand) {
    EXPECT_EQ(game::PlayerHandController::instance.get(), hand);
    auto& other = GameObject::Create("OtherHand").AddComponent<game::PlayerHandController>();
    EXPECT_EQ(game::PlayerHandController::instance.get(), &other);
    hand->gameObject().SetActive(false);
    hand->gameObject().SetActive(true);
    EXPECT_EQ(game::PlayerHandController::instance.get(), hand);
}

// Either missing part makes PlayPick give up without setting pick, so the hand is not left marked
// as picking.
TEST_F(HandTest, PickWithoutAnimatorOrPickControllerDoesNothing) {
    Frames(1);
    hand->PlayPick();  // no pick controller
    EXPECT_FALSE(hand->pick);
    auto& bare = GameObject::Create("Bare").AddComponent<game::PlayerHandController>();
    bare.pickController = Controller("Pick", 0.5f);
    bare.PlayPick();  // no animator
    EXPECT_FALSE(bare.pick);
}

// ------------------------------------------------------------------ waypoints

class WaypointTest : public testsupport::GameFixture {
protected:
    // The points are objects of their own and not children of the mover, so they stay put while it
    // moves.
    game::WaypointFollower& MakeMover(const std::vector<glm::vec3>& points) {
        auto& mover = GameObject::Create("BaggageTug").AddComponent<game::WaypointFollower>();
        for (size_t i = 0; i < points.size(); ++i) {
            auto& wp = GameObject::Create("waypoints" + std::to_string(i)).transform();
            wp.localPosition = points[i];
            mover.waypoints.emplace_back(&wp);
        }
        return mover;
    }
};

TEST_F(WaypointTest, WithoutWaypointsItWarnsAndStays) {
    auto& mover = MakeMover({});
    Frames(2);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "No waypoints assigned!"));
    EXPECT_FALSE(mover.isMoving);
}

// One point gives no leg to travel, yet isMoving stays true, unlike with an empty list.
TEST_F(WaypointTest, WithOneWaypointItStaysOnIt) {
    auto& mover = MakeMover({{4.f, 0.f, 2.f}});
    RunFor(2.f);
    EXPECT_EQ(mover.transform().position(), glm::vec3(4.f, 0.f, 2.f));
    EXPECT_TRUE(mover.isMoving);
    EXPECT_EQ(mover.currentWaypointIndex, 0);
}

// A leg takes 2 s. At 4.5 s the looping mover has been back at the start since 4 s and heads for
// index 1 again; the other stopped at 2 s with its index at 2, one past the last point.
TEST_F(WaypointTest, TravelsAtItsSpeedAndLoopsOrStops) {
    struct Case {
        bool loop;
        int finalIndex;
        bool finallyMoving;
        float comesBackTo;  // smallest x after reaching the far end
    };
    // A 6 m leg out and a 6 m leg back at 3 m/s, watched for 4.5 s.
    for (const Case& c : {Case{true, 1, true, 0.f}, Case{false, 2, false, 6.f}}) {
        SCOPED_TRACE(c.loop);
        auto& mover = MakeMover({{0, 0, 0}, {6, 0, 0}});
        mover.loop = c.loop;
        Frames(1);
        EXPECT_EQ(mover.currentWaypointIndex, 1);
        RunFor(1.f);
        EXPECT_NEAR(mover.transform().position().x, 3.f, 0.1f);
        // Facing where it goes (forward is -Z).
        EXPECT_GT(glm::dot(mover.transform().forward(), glm::vec3(1, 0, 0)), 0.9f);
        float farthest = 0.f, back = 100.f;
        for (int i = 0; i < 210; ++i) {
            Frames(1);
            const float x = mover.transform().position().x;
            farthest = std::max(farthest, x);
            // Tracked only once the mover is within 0.06 m of the far end, so the start at x = 0
            // is not taken for a return. The initial 100 lies beyond the path.
            if (farthest >= 5.94f) back = std::min(back, x);
        }
        EXPECT_NEAR(farthest, 6.f, 0.06f);
        EXPECT_NEAR(back, c.comesBackTo, 0.06f);
        EXPECT_EQ(mover.currentWaypointIndex, c.finalIndex);
        EXPECT_EQ(mover.isMoving, c.finallyMoving);
        engine::Destroy(mover.gameObject());
        Frames(1);
    }
}

}  // namespace
