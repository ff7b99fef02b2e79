/*
 * Steers a first-person player through a small physics scene with injected keyboard, mouse, touch
 * and gamepad input and with scripted moves, and checks where it ends up and which events it
 * raises. The tests follow one pattern: inject a state, step the Runtime, then read position,
 * angles or counters. An injected key stays down until it is injected as up, and Input is static,
 * so the fixture resets it before and after each test. Most expected positions are speed times
 * time, with a tolerance for starting up and for whole frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/HeadBob.h"
#include "engine/input/Input.h"
#include "engine/input/LookPad.h"
#include "engine/input/MoveJoystick.h"
#include "engine/input/PlayerControl.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// A player standing at the origin of a large floor, facing -Z, with a wall
// whose near face is 4 m ahead.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::ResetAll();
        Screen::SetSize(1920, 1080);
        GameObject& floor = GameObject::Create("floor");
        // The box is 1 m thick, so centred at -0.5 its top lies at y = 0.
        floor.transform().localPosition = {0, -0.5f, 0};
        floor.AddComponent<BoxCollider>().size = {60, 1, 60};
        wall = &GameObject::Create("wall");
        // 1 m deep and centred at -4.5, the near face is at -4; centred at 1.5 and 3 m high, it
        // reaches from the floor up to 3.
        wall->transform().localPosition = {0, 1.5f, -4.5f};
        wall->AddComponent<BoxCollider>().size = {60, 3, 1};

        player = &GameObject::Create("player");
        player->tag = "Player";
        GameObject& cam = GameObject::Create("playerCamera", &player->transform());
        // The camera child with its Camera and HeadBob is complete before the controller is added,
        // and the first test expects the controller to have picked them up.
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 1.6f, 0};
        cam.AddComponent<Camera>();
        cam.AddComponent<HeadBob>();
        fpc = &player->AddComponent<FirstPersonController>();
        fpc->onFootstep.AddListener([this] { ++footsteps; });
        rt.RunFor(0.5f);  // land
    }
    void TearDown() override { Input::ResetAll(); }
    // The extra frame after the release lets the controller see the key go up before the test goes
    // on.
    void Hold(KeyCode k, float seconds) {
        Input::InjectKey(k, true);
        rt.RunFor(seconds);
        Input::InjectKey(k, false);
        rt.Step(1.f / 60.f);
    }
    // 0.08 is the height at which the player rests, so it arrives standing and does not drop. Zero
    // look makes forward -Z again.
    void PlayerGotoOrigin() {
        fpc->Teleport({0, 0.08f, 0});
        fpc->SetLook(0, 0);
        rt.RunFor(0.1f);
    }
    glm::vec3 Pos() const { return player->transform().position(); }
    Transform& Cam() const { return *fpc->cameraRoot; }

    Runtime rt;
    // Plain pointers filled in by SetUp; the fixture does not own what they point to.
    GameObject* wall = nullptr;
    GameObject* player = nullptr;
    FirstPersonController* fpc = nullptr;
    int footsteps = 0;
};

TEST_F(PlayerTest, FindsItsPartsAndStandsOnTheFloor) {
    EXPECT_NE(fpc->characterController(), nullptr);
    EXPECT_TRUE(fpc->joystick);
    EXPECT_TRUE(fpc->lookPad);
    EXPECT_TRUE(fpc->headBob);
    EXPECT_EQ(fpc->cameraRoot.get(), &GameObject::Find("playerCamera")->transform());
    EXPECT_TRUE(fpc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.08f, 0.01f);  // a skin's width above the floor
    // Nothing has been pressed yet, so the stick is drawn fainter than in use.
    EXPECT_LT(fpc->joystick->opacity, MoveJoystick::kInUseOpacity);
}

TEST_F(PlayerTest, WalksAndRunsForwardWithTheKeyboard) {
    const struct {
        const char* what;
        std::vector<KeyCode> keys;
        // The expected velocity in metres per second: forward is -Z and right is +X.
        glm::vec3 perSecond;
    } cases[] = {
        {"W walks forward", {KeyCode::W}, {0, 0, -2.5f}},
        {"up arrow too", {KeyCode::UpArrow}, {0, 0, -2.5f}},
        {"D steps right", {KeyCode::D}, {2.5f, 0, 0}},
        {"shift runs", {KeyCode::LeftShift, KeyCode::W}, {0, 0, -5.f}},
        {"ctrl crouches", {KeyCode::LeftControl, KeyCode::S}, {0, 0, 1.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the origin so that the wall stays out of reach: running covers at
        // most 0.7 s * 5 = 3.5 m, and the player is stopped at 3.62.
        PlayerGotoOrigin();
        for (KeyCode k : c.keys) Input::InjectKey(k, true);
        rt.RunFor(0.2f);  // get going
        // Measuring starts after the first 0.2 s, so speeding up does not lower the result.
        const glm::vec3 start = Pos();
        rt.RunFor(0.5f);
        // Keys light up the on-screen stick too, though no finger touches it.
        EXPECT_GT(fpc->joystick->opacity, MoveJoystick::kInUseOpacity);
        // Distance over time: at 2.5 m/s half a second gives 1.25 m, and dividing by 0.5 brings
        // back 2.5.
        const glm::vec3 moved = (Pos() - start) / 0.5f;
        EXPECT_NEAR(moved.x, c.perSecond.x, 0.1f);
        EXPECT_NEAR(moved.z, c.perSecond.z, 0.1f);
        EXPECT_NEAR(Pos().y, 0.08f, 0.01f);
        for (KeyCode k : c.keys) Input::InjectKey(k, false);
        // Gives the player time to stop and the stick time to fade before both are used again.
        rt.RunFor(0.5f);
        EXPECT_LT(fpc->joystick->opacity, MoveJoystick::kInUseOpacity);
    }
}

TEST_F(PlayerTest, FootstepsComeOncePerStrideWhileWalking) {
    Hold(KeyCode::W, 1.4f);  // 3.5 m at 0.7 m per step
    // 3.5 / 0.7 makes five steps at full speed; the start from rest may cost one, so four will do.
    EXPECT_GE(footsteps, 4);
    EXPECT_LE(footsteps, 5);
    const int before = footsteps;
    rt.RunFor(1.f);
    EXPECT_EQ(footsteps, before);

    // Moving through the air is no stride: a running jump is silent until it lands.
    PlayerGotoOrigin();
    // The jump goes further than the room before the wall would reliably allow, so the wall is
    // taken away.
    wall->SetActive(false);
    int landings = 0;
    fpc->onLand.AddListener([&] { ++landings; });
    Input::InjectKey(KeyCode::W, true);
    // One frame of walking before the jump, so the player already moves forward when it takes off.
    rt.Step(1.f / 60.f);
    fpc->jumpButton = true;
    rt.Step(1.f / 60.f);
    // Counted after the frame of the jump, so that any later step would have been made in the air.
    const int takeOff = footsteps;
    const float startZ = Pos().z;
    // Stops at the first landing, before more strides on the ground could add steps. The limit of
    // 120 frames, two seconds, makes a missing landing fail and not hang.
    for (int i = 0; i < 120 && landings == 0; ++i) rt.Step(1.f / 60.f);
    EXPECT_EQ(landings, 1);
    Input::InjectKey(KeyCode::W, false);
    EXPECT_LT(Pos().z, startZ - 1.5f) << "it travelled in the air";
    EXPECT_EQ(footsteps, takeOff);
}

TEST_F(PlayerTest, StopsAtAWall) {
    // At 2.5 m/s this would be 7.5 m, far beyond the wall.
    Hold(KeyCode::W, 3.f);
    // Wall face at -4, capsule radius 0.3, skin 0.08.
    EXPECT_NEAR(Pos().z, -3.62f, 0.02f);
}

TEST_F(PlayerTest, MouseLookTurnsTheBodyAndClampsThePitch) {
    // Without capture or the right button the mouse only points.
    Input::InjectMouseMotion({500, 500});
    rt.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(fpc->pitch(), 0.f);

    Input::SetPointerCaptured(true);
    // 600 units for 90 degrees is 0.15 degrees per unit, which the numbers further down build on.
    Input::InjectMouseMotion({600, 0});  // 90 degrees to the right
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(player->transform().forward().x, 1.f, 1e-3f);
    // 10000 units would be 1500 degrees; the pitch stops at 80.
    Input::InjectMouseMotion({0, 10000});
    rt.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(fpc->pitch(), 80.f);
    // At 80 degrees the upward part of the view direction is sin 80, about 0.985.
    EXPECT_GT(Cam().forward().y, 0.98f);
    Input::InjectMouseMotion({0, -100000});
    rt.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(fpc->pitch(), -80.f);
    Input::SetPointerCaptured(false);

    Input::InjectMouseButton(MouseButton::Right, true);
    // 300 * 0.15 = 45 degrees up from -80 gives -35. This also shows that motion beyond the limit
    // is not stored: a remembered excess would swallow these 45 degrees.
    Input::InjectMouseMotion({0, 300});
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(fpc->pitch(), -35.f, 1e-3f);
}

TEST_F(PlayerTest, JumpsAndLands) {
    int jumps = 0, landings = 0;
    fpc->onJump.AddListener([&] { ++jumps; });
    fpc->onLand.AddListener([&] { ++landings; });
    fpc->jumpButton = true;
    float top = 0.f;
    // A second and a half is enough to go up and come down, and the highest point is kept on the
    // way.
    for (int i = 0; i < 90; ++i) {
        rt.Step(1.f / 60.f);
        top = std::max(top, Pos().y);
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(landings, 1);
    // The player rests at 0.08, so a top of 0.88 means a jump of 0.8.
    EXPECT_NEAR(top, 0.88f, 0.05f);  // jumpHeight above the resting height
    EXPECT_TRUE(fpc->isGrounded());
    // The request was set once and never withdrawn here; the controller clears it, or the player
    // would jump again on landing.
    EXPECT_FALSE(fpc->jumpButton);
}

TEST_F(PlayerTest, CrouchesUnderALowCeilingUntilThereIsRoom) {
    GameObject& ceiling = GameObject::Create("ceiling");
    // With a thickness of 0.2 the underside is at 1.4: room for the crouched height of 1.1 but not
    // for the standing 1.8. Along Z it reaches from -2.5 to -1.5.
    ceiling.transform().localPosition = {0, 1.5f, -2};
    ceiling.AddComponent<BoxCollider>().size = {4, 0.2f, 1};
    Input::InjectKey(KeyCode::LeftControl, true);
    rt.RunFor(0.5f);
    EXPECT_TRUE(fpc->isCrouching());
    EXPECT_NEAR(fpc->characterController()->height, 1.1f, 1e-3f);
    EXPECT_NEAR(Cam().localPosition.y, 0.9f, 0.05f);
    fpc->runButton = false;
    Input::InjectKey(KeyCode::W, true);
    rt.RunFor(2.f / 1.2f);  // 2 m at crouching speed: under the ceiling
    Input::InjectKey(KeyCode::W, false);
    // The key goes up while the player is under the ceiling, so from here on only the lack of room
    // keeps it down.
    Input::InjectKey(KeyCode::LeftControl, false);
    rt.RunFor(0.5f);
    EXPECT_TRUE(fpc->isCrouching());
    EXPECT_NEAR(Pos().z, -2.f, 0.3f);
    // Walk out and stand up.
    Input::InjectKey(KeyCode::S, true);
    // 1.5 s at the crouching speed of 1.2 is 1.8 m, from about -2 back to -0.2 and well clear of
    // the edge at -1.5.
    rt.RunFor(1.5f);
    Input::InjectKey(KeyCode::S, false);
    rt.RunFor(0.5f);
    EXPECT_FALSE(fpc->isCrouching());
    EXPECT_NEAR(fpc->characterController()->height, 1.8f, 1e-3f);
}

TEST_F(PlayerTest, TouchStickMovesAndTouchDragLooks) {
    // Left half: the stick. Pushed a full radius up, it walks forward.
    Input::InjectTouch(0, {300, 300}, true);
    // The finger needs a frame at rest first: where it goes down becomes the centre, and moving to
    // 420 is then a push of 120 pixels.
    rt.Step(1.f / 60.f);
    Input::InjectTouch(0, {300, 420}, true);
    rt.RunFor(0.5f);
    EXPECT_NEAR(fpc->joystick->axis.y, 1.f, 1e-4f);
    EXPECT_LT(Pos().z, -1.f);
    EXPECT_FLOAT_EQ(fpc->yaw(), 0.f);  // the stick's finger does not turn the view
    // Right half: dragging turns the view.
    Input::InjectTouch(1, {1500, 500}, true);
    // Again a frame to fix the starting point. The 100 pixels that follow turn the view by 20
    // degrees, 0.2 per pixel, and turning right makes yaw negative.
    rt.Step(1.f / 60.f);
    Input::InjectTouch(1, {1600, 500}, true);
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(fpc->yaw(), -20.f, 1e-3f);
    Input::InjectTouch(0, {300, 420}, false);
    Input::InjectTouch(1, {1600, 500}, false);
    rt.RunFor(0.5f);
    EXPECT_EQ(fpc->joystick->axis, glm::vec2(0.f));
}

TEST_F(PlayerTest, TouchesOnTheInterfaceAreLeftAlone) {
    // Everything below 400 counts as interface. The finger goes down at 300 and then moves to 420,
    // outside it, yet stays ignored: where a touch starts decides.
    Input::SetPointerOverUiQuery([](glm::vec2 p) { return p.y < 400.f; });
    Input::InjectTouch(0, {300, 300}, true);
    rt.Step(1.f / 60.f);
    Input::InjectTouch(0, {300, 420}, true);
    rt.RunFor(0.3f);
    EXPECT_FALSE(fpc->joystick->touching());
    EXPECT_NEAR(Pos().z, 0.f, 1e-4f);
    // Static state as well, so it is removed for the tests that follow.
    Input::SetPointerOverUiQuery(nullptr);
}

TEST_F(PlayerTest, ShotAndReloadComeOncePerPress) {
    const struct {
        const char* what;
        // The two button cases combine the field with "|| down", so letting go changes nothing.
        // That the fields end up false shows that the controller cleared them.
        std::function<void(FirstPersonController&, bool down)> press;  // down=false lets go
        int shots, reloads;
    } cases[] = {
        {"shot button", [](FirstPersonController& f, bool down) { f.shootButton = f.shootButton || down; }, 1,
         0},
        {"reload button",
         [](FirstPersonController& f, bool down) { f.reloadButton = f.reloadButton || down; }, 0, 1},
        {"mouse while the pointer is held",
         [](FirstPersonController&, bool down) {
             Input::SetPointerCaptured(true);
             Input::InjectMouseButton(MouseButton::Left, down);
         },
         1, 0},
        {"mouse over a free pointer is a click, not a shot",
         [](FirstPersonController&, bool down) { Input::InjectMouseButton(MouseButton::Left, down); }, 0, 0},
        {"R key", [](FirstPersonController&, bool down) { Input::InjectKey(KeyCode::R, down); }, 0, 1},
        {"controller shoulders",
         [](FirstPersonController&, bool down) {
             Input::InjectGamepad(true);
             Input::InjectGamepadButton(GamepadButton::RightShoulder, down);
             Input::InjectGamepadButton(GamepadButton::LeftShoulder, down);
         },
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int shots = 0, reloads = 0;
        // Both listeners refer to counters that live for one pass of the loop, so they are
        // disconnected before it ends.
        auto shot = fpc->onShoot.AddListener([&] { ++shots; });
        auto reload = fpc->onReload.AddListener([&] { ++reloads; });
        fpc->jumpButton = true;  // in the air as well
        rt.Step(1.f / 60.f);
        c.press(*fpc, true);
        rt.RunFrames(10);  // held: still one
        c.press(*fpc, false);
        rt.RunFrames(2);
        EXPECT_EQ(shots, c.shots);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_FALSE(fpc->shootButton);
        EXPECT_FALSE(fpc->reloadButton);
        shot.Disconnect();
        reload.Disconnect();
        // Also ends the pointer capture, without which the next mouse case would not have the free
        // pointer it is about.
        Input::ResetAll();
        rt.RunFor(1.f);  // land
    }
}

TEST_F(PlayerTest, GamepadSticksMoveAndLook) {
    Input::InjectGamepad(true);
    // true selects the stick that moves and false the one that looks: walk forward while turning
    // right.
    Input::InjectGamepadStick(true, {0, 1});
    Input::InjectGamepadStick(false, {1, 0});
    rt.RunFor(0.5f);
    Input::InjectGamepadStick(true, {0, 0});
    Input::InjectGamepadStick(false, {0, 0});
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(fpc->yaw(), -75.f, 3.f);  // 150 degrees per second
    // Turning while walking bends the path, so no single axis can be checked. The distance from
    // the origin is used, without the height: straight it would be 1.25 m, and the curve makes it
    // somewhat less.
    EXPECT_GT(glm::length(Pos() - glm::vec3(0, Pos().y, 0)), 0.8f);
    EXPECT_GT(fpc->joystick->opacity, MoveJoystick::kInUseOpacity);
    Input::InjectGamepad(false);
}

TEST_F(PlayerTest, ScriptedMoveGoesThroughTheController) {
    ASSERT_TRUE(PlayerControl::ScriptedMove(1.f, 0.f, 1.f));
    EXPECT_TRUE(PlayerControl::scriptedMoveActive());
    // Longer than the second asked for, so the move has to end by itself: 2.5 m/s for 1 s is 2.5
    // m.
    rt.RunFor(1.5f);
    EXPECT_FALSE(PlayerControl::scriptedMoveActive());
    EXPECT_NEAR(Pos().z, -2.5f, 0.1f);
    // Walls still stop it.
    ASSERT_TRUE(PlayerControl::ScriptedMove(1.f, 0.f, 4.f));
    // Four seconds would be 10 m, but only 1.12 m is left before the stop at -3.62.
    rt.RunFor(4.f);
    EXPECT_NEAR(Pos().z, -3.62f, 0.02f);
    // Sideways: right is +X while facing -Z.
    ASSERT_TRUE(PlayerControl::ScriptedMove(0.f, 1.f, 0.4f));
    rt.RunFor(0.6f);
    // 0.4 s * 2.5 m/s = 1 m.
    EXPECT_NEAR(Pos().x, 1.f, 0.1f);
}

TEST_F(PlayerTest, GotoTeleportsAndLookAimsTheCamera) {
    // Walking could not get there, so arriving shows that the wall plays no part in a teleport.
    ASSERT_TRUE(PlayerControl::PlayerGoto({2, 0.08f, -8}));  // beyond the wall
    rt.RunFor(0.2f);
    EXPECT_NEAR(Pos().x, 2.f, 1e-4f);
    EXPECT_NEAR(Pos().z, -8.f, 1e-4f);
    EXPECT_TRUE(fpc->isGrounded());

    const struct {
        const char* what;
        glm::vec3 target;
        bool clamped;
    } looks[] = {
        {"ahead and up", {5, 4, -12}, false},
        {"behind and down", {2.5f, 0, -4.6f}, false},
        {"straight down", {2, -10, -8}, true},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.what);
        ASSERT_TRUE(PlayerControl::PlayerLook(l.target));
        rt.Step(1.f / 60.f);  // and it holds through a frame
        if (l.clamped) {
            // The target lies right below the player and would need -90 degrees, so the view stops
            // at the limit and its aim cannot be checked.
            EXPECT_FLOAT_EQ(fpc->pitch(), -80.f);
        } else {
            // The direction is taken from the eye and not from the feet. A dot product of 0.9999
            // allows an error of about 0.8 degrees.
            const glm::vec3 eye = Cam().position();
            EXPECT_GT(glm::dot(Cam().forward(), glm::normalize(l.target - eye)), 0.9999f);
        }
    }
}

TEST_F(PlayerTest, HooksReportAMissingPlayer) {
    // The object and its controller are still there; without the tag the hooks must not find them.
    player->tag = "Untagged";
    testsupport::LogCapture log;
    EXPECT_FALSE(PlayerControl::ScriptedMove(1, 0, 1));
    EXPECT_FALSE(PlayerControl::PlayerGoto({0, 0, 0}));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "ScriptedMove: no active object tagged \"Player\" with a FirstPersonController."));
}

TEST_F(PlayerTest, HeadBobsWhileWalkingAndSettlesAfter) {
    float lowest = 1.6f;
    Input::InjectKey(KeyCode::W, true);
    // A second of walking is about 2.5 m, more than three steps, so the bob is sure to pass its
    // lowest point.
    for (int i = 0; i < 60; ++i) {
        rt.Step(1.f / 60.f);
        lowest = std::min(lowest, Cam().localPosition.y);
    }
    Input::InjectKey(KeyCode::W, false);
    EXPECT_LT(lowest, 1.58f);
    rt.RunFor(1.5f);
    // Once the player stands still, the camera has to return to its own height and not stay where
    // the bob left it.
    EXPECT_NEAR(Cam().localPosition.y, 1.6f, 0.002f);
}

}  // namespace
