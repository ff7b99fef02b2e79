// Touch play as a phone delivers it: SDL finger events with ids go through
// the window into the controls, several fingers at once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/JoystickView.h"
#include "engine/input/LookPad.h"
#include "engine/input/MoveJoystick.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Runs finger events through an off-screen window into the touch controls. Finger() only queues an
// SDL event; Frame() pumps the queue and then steps the runtime.
class TouchPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves display null and the test body is not run, but TearDown still is, so
        // it must not touch display.
        if (!Display::OffscreenAvailable()) GTEST_SKIP() << "this SDL build has no off-screen video driver";
        DisplayOptions o;
        o.offscreen = true;
        o.width = 960;
        o.height = 540;
        display = Display::Open(o);
        ASSERT_NE(display, nullptr);
        Input::ResetAll();
        Input::EnsureSystem();
        Input::SetTouchControls(true);
    }
    void TearDown() override {
        Input::SetTouchControls(false);
        Input::ResetAll();
    }

    // One finger event as the touch screen sends it: normalised, origin top-left.
    static void Finger(Uint32 type, SDL_FingerID id, glm::vec2 screenPx) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = screenPx.x / float(Screen::width());
        // SDL measures y downwards from the top and the engine upwards from the bottom. On a
        // screen 540 high, y = 135 becomes 1 - 0.25 = 0.75.
        e.tfinger.y = 1.f - screenPx.y / float(Screen::height());
        e.tfinger.pressure = 1.f;
        // A failed assertion leaves only this helper; the calling test goes on, marked as failed.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Frame() {
        // Pumping comes first so that fingers pushed before this call count in the step that
        // follows.
        ASSERT_TRUE(display->PumpEvents());
        rt.Step(1.f / 60);
    }

    Runtime rt;
    // Members are destroyed in reverse order, so the display closes before the runtime goes.
    std::unique_ptr<Display> display;
};

TEST_F(TouchPlayTest, OneThumbMovesTheOtherLooksAndAThirdFingerTapsAButton) {
    auto& player = GameObject::Create("Player");
    auto& stick = player.AddComponent<MoveJoystick>();
    auto& look = player.AddComponent<LookPad>();
    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    auto& canvasObj = GameObject::Create("hud");
    canvasObj.layer = 5;
    canvasObj.AddComponent<Canvas>();
    auto& btnObj = GameObject::Create("jumpBtn", &canvasObj.transform());
    btnObj.layer = 5;
    auto& r = btnObj.AddComponent<RectTransform>();
    r.anchoredPosition = {700.f, 200.f};
    r.sizeDelta = {300.f, 300.f};
    btnObj.AddComponent<Image>();
    int clicks = 0;
    btnObj.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    auto& baseObj = GameObject::Create("base", &canvasObj.transform());
    baseObj.AddComponent<RectTransform>();
    auto& base = baseObj.AddComponent<Image>();
    auto& ringObj = GameObject::Create("ring", &canvasObj.transform());
    ringObj.AddComponent<RectTransform>();
    auto& ring = ringObj.AddComponent<Image>();
    // The knob is a child of the ring, so its anchored position is its offset within the ring.
    auto& knobObj = GameObject::Create("knob", &ringObj.transform());
    knobObj.AddComponent<RectTransform>();
    auto& knob = knobObj.AddComponent<Image>();
    auto& view = canvasObj.AddComponent<JoystickView>();
    view.joystick = &stick;
    view.ring = &ring;
    view.knob = &knob;
    view.base = &base;
    // One frame lets the view write the idle opacity into the images before the baselines are
    // read.
    Frame();
    const float idleAlpha = ring.color.a;
    const float idleBase = base.color.a;
    EXPECT_FLOAT_EQ(stick.opacity, stick.idleOpacity);

    const float w = float(Screen::width()), h = float(Screen::height());
    // At 960 by 540 the thumb lands at (144, 135) and the looking finger at (528, 324), which is
    // clear of the button.
    const glm::vec2 thumb{0.15f * w, 0.25f * h}, lookAt{0.55f * w, 0.6f * h};
    Finger(SDL_FINGERDOWN, 11, thumb);
    Finger(SDL_FINGERDOWN, 22, lookAt);
    Frame();
    // Both thumbs move in the same frames: forward on the stick, right on the pad.
    for (int i = 1; i <= 4; ++i) {
        // Offsets count from the starting point, so the thumb goes 30 pixels further each frame
        // and ends 120 above where it began.
        Finger(SDL_FINGERMOTION, 11, thumb + glm::vec2(0.f, 30.f * float(i)));
        Finger(SDL_FINGERMOTION, 22, lookAt + glm::vec2(12.f * float(i), 0.f));
        Frame();
        EXPECT_GT(stick.axis.y, 0.f) << "frame " << i;
        EXPECT_GT(look.lookDelta.x, 0.f) << "frame " << i;
        EXPECT_NEAR(look.lookDelta.y, 0.f, 1e-4f);
    }
    EXPECT_GT(stick.axis.y, 0.7f);
    EXPECT_NEAR(stick.axis.x, 0.f, 0.05f);
    EXPECT_GT(stick.opacity, MoveJoystick::kInUseOpacity);
    EXPECT_GT(ring.color.a, idleAlpha);
    EXPECT_GT(base.color.a, idleBase);
    EXPECT_GT(knobObj.GetComponent<RectTransform>()->anchoredPosition.y, 40.f);

    // A third finger taps the button while both thumbs stay down.
    const glm::vec2 buttonAt{w * 0.5f + 700.f * w / 1920.f, h * 0.5f + 200.f * h / 1080.f};
    // The button's offset is in 1920 by 1080 units. At 960 by 540 it is halved to (350, 100) from
    // the centre, which puts the tap at (830, 370).
    Finger(SDL_FINGERDOWN, 33, buttonAt);
    Frame();
    // Press and release fall in separate frames, and the click is counted once after the release.
    Finger(SDL_FINGERUP, 33, buttonAt);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stick.touching());
    EXPECT_GT(stick.axis.y, 0.7f);

    // Lifted: the stick lets go and fades back to its idle opacity.
    Finger(SDL_FINGERUP, 11, thumb);
    // The up events carry the starting points, not the last dragged ones. Two frames pass before
    // axis and look delta must read zero.
    Finger(SDL_FINGERUP, 22, lookAt);
    Frame();
    Frame();
    EXPECT_FALSE(stick.touching());
    EXPECT_EQ(stick.axis, glm::vec2(0.f));
    EXPECT_EQ(look.lookDelta, glm::vec2(0.f));
    // Thirty frames give the fade half a second to finish.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(stick.opacity, stick.idleOpacity);
    EXPECT_FLOAT_EQ(ring.color.a, idleAlpha);
    EXPECT_FLOAT_EQ(base.color.a, idleBase);

    // Without the touch controls (desktop play) the stick is not shown.
    Input::SetTouchControls(false);
    Frame();
    // The view sits on the canvas object, so switching off the ring and base does not switch off
    // the view's own object.
    EXPECT_FALSE(ringObj.activeSelf());
    EXPECT_FALSE(baseObj.activeSelf());
}

}  // namespace
