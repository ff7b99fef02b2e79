/*
 * Queues raw input through the static Inject calls, steps the runtime, and checks what the polling
 * getters then report. Injected events are read back only after Frame(), because a frame turns
 * queued events into the current state. The input state is static and outlives a single test, so
 * the fixture clears it on both sides of each one. Keys, mouse buttons and gamepad buttons share
 * the same edge rules and run through one table of callbacks, while touches, motion, text and
 * gamepad connection have tests of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ResetAll();
        // The runtime is a fixture member, so it already exists when SetUp asks for the input
        // system.
        Input::EnsureSystem();
    }
    void TearDown() override { Input::ResetAll(); }
    void Frame() { rt.Step(1.f / 60.f); }
    Runtime rt;
};

// One button of each device, seen through the same three questions.
struct Control {
    const char* name;
    // True presses and false releases; passing true twice in a row stands for a key repeat.
    std::function<void(bool)> inject;
    // held is a lasting state, while down and up are edges that show for a single frame.
    std::function<bool()> held, down, up;
};

std::vector<Control> Controls() {
    return {
        {"key", [](bool d) { Input::InjectKey(KeyCode::W, d); }, [] { return Input::GetKey(KeyCode::W); },
         [] { return Input::GetKeyDown(KeyCode::W); }, [] { return Input::GetKeyUp(KeyCode::W); }},
        {"mouse button", [](bool d) { Input::InjectMouseButton(MouseButton::Left, d); },
         [] { return Input::GetMouseButton(MouseButton::Left); },
         [] { return Input::GetMouseButtonDown(MouseButton::Left); },
         [] { return Input::GetMouseButtonUp(MouseButton::Left); }},
        {"gamepad button", [](bool d) { Input::InjectGamepadButton(GamepadButton::South, d); },
         [] { return Input::GetGamepadButton(GamepadButton::South); },
         [] { return Input::GetGamepadButtonDown(GamepadButton::South); },
         [] { return Input::GetGamepadButtonUp(GamepadButton::South); }},
    };
}

// held, down, up after each frame
using States = std::vector<std::array<bool, 3>>;

TEST_F(InputTest, PressedThisFrameLastsExactlyOneFrame) {
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each device in the loop needs its own clean
        // start.
        Input::ResetAll();
        c.inject(true);
        Frame();
        EXPECT_TRUE(c.held());
        EXPECT_TRUE(c.down());
        Frame();
        EXPECT_TRUE(c.held());
        EXPECT_FALSE(c.down());
        c.inject(true);  // key repeat: still no new edge
        Frame();
        EXPECT_FALSE(c.down());
        c.inject(false);
        Frame();
        EXPECT_FALSE(c.held());
        EXPECT_TRUE(c.up());
        Frame();
        EXPECT_FALSE(c.up());
    }
}

TEST_F(InputTest, PressAndReleaseBetweenFramesGiveBothEdgesInTurn) {
    for (const Control& c : Controls()) {
        SCOPED_TRACE(c.name);
        Input::ResetAll();
        // All four events are queued before any frame runs. Each frame takes one change per
        // button, so four changes need four frames and no tap is lost.
        c.inject(true);
        c.inject(false);
        c.inject(true);
        c.inject(false);
        const States expect = {
            {true, true, false},   // down
            {false, false, true},  // up
            {true, true, false},   // down again
            {false, false, true},  // up again
            {false, false, false},
        };
        States seen;
        // The fifth frame comes after the last queued change and shows that the button then rests
        // with no stale edge.
        for (int i = 0; i < 5; ++i) {
            Frame();
            seen.push_back({c.held(), c.down(), c.up()});
        }
        EXPECT_EQ(seen, expect);
    }
}

TEST_F(InputTest, TapBetweenFramesBeginsThenEnds) {
    Input::InjectTouch(3, {100, 200}, true);
    // The release must not swallow the press: the touch begins in the first frame, ends in the
    // second and is gone in the third.
    Input::InjectTouch(3, {100, 200}, false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // GetTouch takes a position in the list, not a finger id, so finger 3 is found at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, DragReportsMovesAndRests) {
    Input::InjectTouch(0, {10, 10}, true);
    Frame();
    Input::InjectTouch(0, {15, 10}, true);
    // Moves within one frame merge. From (10, 10) to (20, 14) the delta is (10, 4), not just the
    // last move's (5, 4).
    Input::InjectTouch(0, {20, 14}, true);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, 4));
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(20, 14));
    // A resting finger sends no events but stays listed, with its delta back at zero.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    // A second finger joins while the first lifts.
    Input::InjectTouch(1, {500, 500}, true);
    Input::InjectTouch(0, {20, 14}, false);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // A lifted finger keeps its place for the frame in which it ends, so both fingers are listed
    // here.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // With finger 0 gone, finger 1 moves down to index 0. Follow a finger by its id across frames,
    // not by its index.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, MouseIsNotATouch) {
    Input::InjectMousePosition({300, 400});
    Input::InjectMouseButton(MouseButton::Left, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 400));
}

TEST_F(InputTest, MotionScrollAndTextBelongToOneFrame) {
    Input::InjectMouseMotion({3, -1});
    // Motion adds up within a frame, (3, -1) + (2, 5) = (5, 4), and text pieces join in the order
    // they came.
    Input::InjectMouseMotion({2, 5});
    Input::InjectScroll(1.5f);
    Input::InjectText("ba");
    Input::InjectText("na");
    Frame();
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(5, 4));
    EXPECT_FLOAT_EQ(Input::mouseScroll(), 1.5f);
    EXPECT_EQ(Input::inputString(), "bana");
    Frame();
    EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(Input::mouseScroll(), 0.f);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, GamepadSticksAreClampedAndDisconnectReleasesEverything) {
    Input::InjectGamepad(true);
    // This stick has length 5, far outside the unit circle, and must read back with length 1.
    Input::InjectGamepadStick(true, {3, 4});
    Input::InjectGamepadButton(GamepadButton::East, true);
    Frame();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_NEAR(glm::length(Input::gamepadLeftStick()), 1.f, 1e-5f);
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::East));
    // No button release or stick return is injected, so the disconnect alone has to clear both.
    Input::InjectGamepad(false);
    Frame();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_EQ(Input::gamepadLeftStick(), glm::vec2(0, 0));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::East));
}

TEST_F(InputTest, ResetDropsHeldState) {
    Input::InjectKey(KeyCode::Space, true);
    Input::InjectTouch(0, {1, 1}, true);
    Frame();
    Input::InjectKey(KeyCode::LeftShift, true);  // still queued
    Input::ResetAll();
    // Space and the touch were already taken in and LeftShift was still waiting; this frame would
    // bring out anything the reset had left in the queue.
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
