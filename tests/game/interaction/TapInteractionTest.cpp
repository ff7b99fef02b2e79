/*
 * Checks how taps reach interface and world objects, and how the delay and enable events fire. A
 * tap is injected mouse input aimed at the screen centre: one path meets a button on a world-space
 * canvas, the other a collider, and the result is seen in an event counter or a tween. Injected
 * input is static, so the fixture resets it before and after each test. The tests step the engine
 * themselves, so the order of frames and waits decides what has happened at each check.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/interaction/DelayScript.h"
#include "game/interaction/EnableDisableEvent.h"
#include "game/interaction/TapToInteract.h"
#include "game/interaction/TapToUIInteract.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Input;

// A camera at eye height looking down -Z; taps go to the screen centre.
class TapTest : public testsupport::GameFixture {
protected:
    TapTest() {
        Input::ResetAll();
        Input::EnsureSystem();
        auto& cam = GameObject::Create("MainCamera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0.f, 1.6f, 0.f};
        cam.AddComponent<engine::Camera>();
    }
    ~TapTest() override { Input::ResetAll(); }

    void TapCentre() {
        // The position is worked out from the current screen size, so the tap stays centred at any
        // resolution. It is set before the press so that the press already lands there.
        Input::InjectMousePosition({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
        Input::InjectMouseButton(engine::MouseButton::Left, true);
        // Press and release fall on separate frames, so each is seen as a change of the button
        // state.
        Frames(1);
        Input::InjectMouseButton(engine::MouseButton::Left, false);
        Frames(1);
    }
};

// ---------------------------------------------------------- interface taps

class TapToUIInteractTest : public TapTest {
protected:
    // A 1 m world-space panel 2 m in front of the camera, the kiosk button
    // filling it, and the player `distance` metres behind it.
    game::TapToUIInteract& MakeKiosk() {
        GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
        auto& canvasObj = GameObject::Create("KioskCanvas");
        auto& canvas = canvasObj.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::RenderMode::WorldSpace;
        // 100 canvas units at the 0.01 scale set below give the 1 m panel.
        canvas.rectTransform().sizeDelta = {100.f, 100.f};
        canvasObj.transform().localPosition = {0.f, 1.6f, -2.f};
        canvasObj.transform().localScale = glm::vec3(0.01f);
        auto& kiosk = GameObject::Create("Kiosk", &canvasObj.transform());
        kiosk.AddComponent<engine::Image>().rectTransform().sizeDelta = {100.f, 100.f};
        auto& tap = kiosk.AddComponent<game::TapToUIInteract>();
        // The counter belongs to the fixture and adds up over kiosks, so a test that loops has to
        // set it back to zero itself.
        tap.tapEvent.AddListener([this] { ++raised; });
        return tap;
    }
    GameObject& MakePlayer(float distance) {
        auto& player = GameObject::Create("Player");
        player.tag = "Player";
        // The panel stands at z = -2 and at the same height, so the offset along z is the whole
        // distance: 3.5 puts the player at z = 1.5.
        player.transform().localPosition = {0.f, 1.6f, -2.f + distance};
        return player;
    }
    int raised = 0;
};

TEST_F(TapToUIInteractTest, TapRaisesTheEventOnlyWithinReach) {
    struct Case {
        float distance;
        int raised;
        const char* log;
    };
    // Exactly 3 m still counts as within reach and 3.5 m does not. The camera never moves, so the
    // tap meets the panel in each case and only the player's distance differs.
    for (const Case& c :
         {Case{3.f, 1, nullptr}, Case{3.5f, 0, "Kiosk is too far to interact. Distance: 3.50"},
          Case{2.f, 1, nullptr}}) {
        SCOPED_TRACE(c.distance);
        raised = 0;
        logs.Clear();
        // The player has to be there before the kiosk runs its first frame, as the kiosk's
        // reference to it is checked right after that frame.
        auto& player = MakePlayer(c.distance);
        auto& kiosk = MakeKiosk();
        Frames(1);
        ASSERT_EQ(kiosk.player.get(), &player.transform());
        TapCentre();
        Frames(1);
        EXPECT_EQ(raised, c.raised);
        if (c.log) {
            EXPECT_TRUE(logs.Has(c.log));
        }
        // Only the camera is kept, so the next case's kiosk cannot pick up the player left by this
        // one.
        for (auto* root : engine::Runtime::Current().activeScene().rootObjects())
            if (root->name != "MainCamera") engine::Destroy(root);
        Frames(1);
    }
}

TEST_F(TapToUIInteractTest, TapElsewhereDoesNothing) {
    MakePlayer(1.f);
    MakeKiosk();
    Frames(1);
    // The player is only 1 m away, so reach cannot be what stops the event; the tap lands near a
    // screen corner, off the centred panel.
    Input::InjectMousePosition({10.f, 10.f});
    Input::InjectMouseButton(engine::MouseButton::Left, true);
    Frames(2);
    EXPECT_EQ(raised, 0);
}

TEST_F(TapToUIInteractTest, WithoutPlayerOnlyWarns) {
    auto& kiosk = MakeKiosk();
    Frames(1);
    kiosk.TryInteract();
    Frames(2);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "Player reference not assigned."));
    EXPECT_EQ(raised, 0);
}

// -------------------------------------------------------------- world taps

TEST_F(TapTest, TapOnTheObjectItselfPlaysItsTweenThereAndBack) {
    struct Case {
        const char* name;
        bool colliderOnChild;
        bool plays;
    };
    // The hit must be on the object's own collider. With the collider on the child, the tap meets
    // the lid and the parent's tween must not start.
    for (const Case& c : {Case{"own collider", false, true}, Case{"child collider", true, false}}) {
        SCOPED_TRACE(c.name);
        auto& suitcase = GameObject::Create("Suitcase");
        suitcase.transform().localPosition = {0.f, 1.6f, -3.f};
        auto& tween = suitcase.AddComponent<engine::Tween>();
        tween.AddScale("Pop", glm::vec3(1.f), glm::vec3(1.3f), 0.2f);
        auto& lid = GameObject::Create("Lid", &suitcase.transform());
        (c.colliderOnChild ? lid : suitcase).AddComponent<engine::BoxCollider>();
        auto& tap = suitcase.AddComponent<game::TapToInteract>();
        tap.tweenObj = &suitcase;
        tap.doTweenString = "Pop";
        // The tween grows for 0.2 s and turns back 0.5 s after the tap. The waits sample this at
        // about 0.3 s (full size, 1.3), 0.55 s (shrinking) and 1.05 s (back at 1).
        tap.delay = 0.5f;
        Frames(1);

        TapCentre();
        EXPECT_EQ(tween.IsPlaying("Pop"), c.plays);
        RunFor(0.3f);
        if (c.plays) {
            EXPECT_NEAR(suitcase.transform().localScale.x, 1.3f, 1e-3f);
        }
        RunFor(0.25f);
        EXPECT_EQ(tween.IsPlaying("Pop"), c.plays);  // on its way back
        EXPECT_EQ(tween.Find("Pop")->backward(), c.plays);
        RunFor(0.5f);
        EXPECT_NEAR(suitcase.transform().localScale.x, 1.f, 1e-3f);
        engine::Destroy(suitcase);
        Frames(1);
    }
}

// ---------------------------------------------------- timers and enable events

TEST_F(TapTest, EachDelayCallRunsItsOwnTimer) {
    auto& delay = GameObject::Create("Delay").AddComponent<game::DelayScript>();
    delay.time = 1.f;
    std::vector<float> at;
    delay.delayEvent.AddListener([&] { at.push_back(engine::Time::time()); });
    Frames(1);
    const float start = engine::Time::time();
    delay.CallDelay();
    RunFor(0.5f);
    // The second call comes while the first timer is running, so the events are due at 1.0 s and
    // 1.5 s. Nothing may have fired at 0.9 s, and a timer that restarted would give one event
    // instead of two.
    delay.CallDelay();
    RunFor(0.4f);
    EXPECT_TRUE(at.empty());
    RunFor(1.2f);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0] - start, 1.f, 0.02f);
    // The tolerance is wider here because the second call itself starts on a frame boundary, which
    // adds to the rounding of its own wait.
    EXPECT_NEAR(at[1] - start, 1.5f, 0.04f);
}

TEST_F(TapTest, EnableDisableEventFollowsTheObject) {
    auto& go = GameObject::Create("Gate");
    // The object is inactive while the component and its listeners are added, so the first
    // activation is the first event recorded.
    go.SetActive(false);
    auto& ev = go.AddComponent<game::EnableDisableEvent>();
    std::vector<std::string> seen;
    ev.OnObjectEnabled.AddListener([&] { seen.push_back("on"); });
    ev.OnObjectDisabled.AddListener([&] { seen.push_back("off"); });
    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    // Disabling the component alone, with its object still active, must raise the disabled event
    // as well; this gives the last "off".
    ev.SetEnabled(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"on", "off", "on", "off"}));
}

}  // namespace
