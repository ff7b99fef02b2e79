/*
 * Tests how pointer input finds its way to interface elements: the order of raycast hits, what
 * blocks or passes a tap, and when a button accepts a click. Most tests build canvases and buttons
 * whose click counters they check afterwards. Some tap or click through the event system directly,
 * while others inject mouse or touch state and step the runtime, so that press and release are
 * seen on separate frames. Input state is shared between tests, so those that inject it reset it
 * when they start and end.
 */
#include <functional>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiTest;

namespace {

class EventSystemTest : public UiTest {};

// Reduces hits to object names in the same order, so a failed comparison shows readable lists.
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits) out.push_back(h.gameObject->name);
    return out;
}

TEST_F(EventSystemTest, HitsAreListedFrontToBackAcrossCanvasesAndSiblings) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    // The higher canvas is created second here, then a third canvas at order
    // 0 created last must still be behind it.
    Canvas& lateLow = MakeCanvas("LateLow", 0);
    // Sort order decides first and, between equal orders, the canvas created later is in front.
    // Within a canvas a child lies in front of its parent and a later sibling in front of an
    // earlier one.
    MakeElement("LowBack", low.transform(), {0, 0}, {400, 400}).AddComponent<Image>();
    auto& lowFront = MakeElement("LowFront", low.transform(), {0, 0}, {200, 200});
    lowFront.AddComponent<Image>();
    MakeElement("LowFrontChild", lowFront.transform(), {0, 0}, {50, 50}).AddComponent<Image>();
    MakeElement("HighPanel", high.transform(), {0, 0}, {300, 300}).AddComponent<Image>();
    MakeElement("LateLowPanel", lateLow.transform(), {0, 0}, {300, 300}).AddComponent<Image>();
    // Lies 600 units to the side, so it must be missing from the lists below.
    MakeElement("Elsewhere", low.transform(), {600, 0}, {100, 100}).AddComponent<Image>();

    auto hits = EventSystem::Raycast(At({0, 0}));
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"HighPanel", "LateLowPanel", "LowFrontChild", "LowFront",
                                                     "LowBack"}));
    // LowFront reaches 100 units from the centre and the two 300-unit panels exactly 150, an edge
    // that does not count as inside. Only LowBack, reaching 200, is left.
    EXPECT_EQ(Names(EventSystem::Raycast(At({150, 150}))), (std::vector<std::string>{"LowBack"}));
    // An empty screen area gives no hits at all, not even the canvases themselves.
    EXPECT_TRUE(EventSystem::Raycast(At({-900, -500})).empty());
}

// One way of changing the front button and which of two stacked buttons should then be clicked.
// Both flags false means that the front one swallowed the tap.
struct PassCase {
    // Also used as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(GameObject& front)> change;
    bool backClicked;  // the pointer passes through to the button behind
    bool frontClicked;
};

// Takes its helpers from the event system fixture and its cases from the parameter interface.
class PointerPassesTest : public EventSystemTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PointerPassesTest, FrontElementEitherBlocksTakesOrPassesTheTap) {
    const PassCase& c = GetParam();
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    int back = 0, front = 0;
    MakeButton("Back", canvas.transform(), {0, 0}, {400, 400}, &back);
    // The front button sits inside a group object so group cases can act on it.
    auto& group = MakeElement("Group", canvas.transform(), {0, 0}, {400, 400});
    Button& fb = MakeButton("Front", group.transform(), {0, 0}, {200, 200}, &front);
    // The change is made before the tap, and the tapped point lies inside both buttons.
    c.change(fb.gameObject());
    es.Tap(At({10, 10}));
    EXPECT_EQ(back, c.backClicked ? 1 : 0);
    EXPECT_EQ(front, c.frontClicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerPassesTest,
    ::testing::Values(
        PassCase{"Unchanged", [](GameObject&) {}, false, true},
        PassCase{"Hidden", [](GameObject& f) { f.SetActive(false); }, true, false},
        PassCase{"GraphicDisabled", [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, true,
                 false},
        PassCase{"NotARaycastTarget", [](GameObject& f) { f.GetComponent<Image>()->raycastTarget = false; },
                 true, false},
        PassCase{"GroupInvisibleAndNotBlocking",
                 [](GameObject& f) {
                     auto& g = f.transform().parent()->gameObject().AddComponent<CanvasGroup>();
                     g.alpha = 0.f;
                     // This is what lets the tap through. The next case leaves it out, and the
                     // invisible button is still clicked.
                     g.blocksRaycasts = false;
                 },
                 true, false},
        PassCase{"GroupInvisibleButBlocking",
                 [](GameObject& f) {
                     f.transform().parent()->gameObject().AddComponent<CanvasGroup>().alpha = 0.f;
                 },
                 false, true},
        PassCase{"NotInteractableBlocks",
                 [](GameObject& f) { f.GetComponent<Button>()->interactable = false; }, false, false},
        PassCase{"GroupNotInteractableBlocks",
                 [](GameObject& f) {
                     // The button still catches the tap but refuses the click, so the button
                     // behind hears nothing either.
                     f.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false;
                 },
                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, TapOnALabelReachesTheButtonAboveIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    int clicks = 0;
    Button& b = MakeButton("Play", canvas.transform(), {0, 0}, {300, 100}, &clicks);
    MakeElement("Label", b.transform(), {0, 0}, {300, 100}).AddComponent<Text>().text = "PLAY";
    EXPECT_TRUE(es.Tap(At({0, 0})));
    EXPECT_EQ(clicks, 1);
    // The label is the front hit, so the click counted above must have climbed from it to its
    // parent button.
    EXPECT_EQ(Names(es.RaycastAll(At({0, 0})))[0], "Label");
}

TEST_F(EventSystemTest, ListenerRemovedDuringItsOwnClickRunsOnceAndOthersStillRun) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    Button& b = MakeButton("Claim", canvas.transform(), {0, 0}, {200, 200}, nullptr);
    int once = 0, always = 0;
    // The listener needs its own connection, which does not exist until AddListener returns. It
    // captures the shared pointer first, and the connection is stored behind it afterwards.
    auto conn = std::make_shared<Connection>();
    *conn = b.onClick.AddListener([&, conn] {
        ++once;
        conn->Disconnect();
    });
    b.onClick.AddListener([&] { ++always; });
    // The first listener disconnects while the click is still being delivered, and the second must
    // run all the same. The tap makes both counts 1; the next click raises only always to 2.
    es.Tap(At({0, 0}));
    es.ClickButton(b);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    b.onClick.RemoveAllListeners();
    es.ClickButton(b);
    EXPECT_EQ(always, 2);
}

TEST_F(EventSystemTest, ClickRefusedForInactiveOrNonInteractableButtons) {
    Canvas& canvas = MakeCanvas("Canvas");
    EventSystem& es = MakeEventSystem();
    int clicks = 0;
    Button& b = MakeButton("Pick", canvas.transform(), {0, 0}, {200, 200}, &clicks);
    b.interactable = false;
    // The event system and the button itself must both refuse and report it by returning false.
    EXPECT_FALSE(es.ClickButton(b));
    EXPECT_FALSE(b.Click());
    b.interactable = true;
    // The button itself stays active; switching off its canvas is enough to make it refuse clicks.
    canvas.gameObject().SetActive(false);
    EXPECT_FALSE(b.Click());
    canvas.gameObject().SetActive(true);
    EXPECT_TRUE(es.ClickButton(b));
    // A count of 1 shows that the refused clicks ran no listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, MousePressAndReleaseOnTheSameButtonClicksIt) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    int a = 0, b = 0, centre = 0;
    MakeButton("A", canvas.transform(), {-300, 0}, {200, 200}, &a);
    MakeButton("B", canvas.transform(), {300, 0}, {200, 200}, &b);
    MakeButton("Centre", canvas.transform(), {0, 0}, {200, 200}, &centre);
    Input::ResetAll();
    // Runs one full click. Press and release each get a frame of their own, because both injected
    // before a single step could not be told apart as two events.
    auto press = [&](glm::vec2 down, glm::vec2 up) {
        Input::InjectMousePosition(down);
        Input::InjectMouseButton(MouseButton::Left, true);
        rt.Step(1.f / 60);
        Input::InjectMousePosition(up);
        Input::InjectMouseButton(MouseButton::Left, false);
        rt.Step(1.f / 60);
    };
    // The pointer may move between press and release as long as it stays on the same button.
    press(At({-300, 0}), At({-290, 5}));
    EXPECT_EQ(a, 1);
    press(At({-300, 0}), At({300, 0}));  // released over another button
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Mouse look: the pointer is the screen centre and the screen interface
    // does not take it.
    Input::SetPointerCaptured(true);
    // The mouse is over B while captured, and the screen centre lies on the Centre button. Neither
    // may be clicked.
    press(At({300, 0}), At({300, 0}));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(centre, 0);
    Input::SetPointerCaptured(false);
    // Releasing the capture must bring normal clicking back.
    press(At({0, 0}), At({0, 0}));
    EXPECT_EQ(centre, 1);
    Input::ResetAll();
}

TEST_F(EventSystemTest, ASecondFingerPressesAButtonWhileTheFirstHoldsTheStick) {
    Canvas& canvas = MakeCanvas("Canvas");
    MakeEventSystem();
    // Stands in for a stick: a plain image that catches touches but has no click of its own.
    MakeElement("Joystick", canvas.transform(), {-600, -300}, {300, 300}).AddComponent<Image>();
    int picks = 0;
    MakeButton("pickBtn", canvas.transform(), {600, -300}, {200, 120}, &picks);
    Input::ResetAll();
    Input::InjectTouch(0, At({-600, -300}), true);
    rt.Step(1.f / 60);
    // The second finger lands in the same frame in which the first one drags, so the two must be
    // tracked by their ids.
    Input::InjectTouch(1, At({600, -300}), true);
    Input::InjectTouch(0, At({-560, -280}), true);
    rt.Step(1.f / 60);
    // Lifted 5 units from where it landed, still on the button, while finger 0 stays down.
    Input::InjectTouch(1, At({605, -300}), false);
    rt.Step(1.f / 60);
    EXPECT_EQ(picks, 1);
    // Lifting the first finger must not add a click, even after another frame.
    Input::InjectTouch(0, At({-560, -280}), false);
    rt.Step(1.f / 60);
    rt.Step(1.f / 60);
    EXPECT_EQ(picks, 1);
    Input::ResetAll();
}

TEST_F(EventSystemTest, WorldSpaceCanvasIsHitThroughTheMainCameraBehindScreenCanvases) {
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    camGo.AddComponent<Camera>();
    // A 2 m x 1 m board five metres ahead: 200 x 100 canvas units at 1 cm each.
    Canvas& board = MakeCanvas("Board");
    board.renderMode = RenderMode::WorldSpace;
    board.rectTransform().sizeDelta = {200, 100};
    // The camera stands at the origin and looks along negative z, so this is straight ahead.
    board.transform().localPosition = {0, 0, -5};
    board.transform().localScale = glm::vec3(0.01f);
    EventSystem& es = MakeEventSystem();
    int taps = 0;
    // At the board's scale this is 1 m x 0.5 m in the middle of the board.
    MakeButton("Sign", board.transform(), {0, 0}, {100, 50}, &taps);
    EXPECT_TRUE(es.Tap(At({0, 0})));
    EXPECT_EQ(taps, 1);
    // This point near the screen's corner misses the board, so the tap reports that nothing took
    // it.
    EXPECT_FALSE(es.Tap(At({-900, 500})));
    auto hits = es.RaycastAll(At({0, 0}));
    ASSERT_EQ(hits.size(), 1u);
    // For a world canvas the distance is in metres from the camera.
    EXPECT_NEAR(hits[0].distance, 5.f, 1e-3f);
    EXPECT_NEAR(hits[0].gameObject->transform().position().z, -5.f, 1e-4f);

    Canvas& hud = MakeCanvas("Hud");
    MakeElement("Crosshair", hud.transform(), {0, 0}, {40, 40}).AddComponent<Image>();
    EXPECT_EQ(Names(es.RaycastAll(At({0, 0}))), (std::vector<std::string>{"Crosshair", "Sign"}));
    // Passing true leaves out the screen canvas, so the sign is found although the crosshair
    // covers it.
    EXPECT_EQ(Names(EventSystem::Raycast(At({0, 0}), true)), (std::vector<std::string>{"Sign"}));
}

TEST_F(EventSystemTest, ButtonLooksFollowHoverPressAndDisabling) {
    // A default block, which the expected tints assume to match the one on a new button.
    const ColorBlock look;
    const glm::vec4 white(1.f);
    // The function prepares the button before any input. The flags say where the pointer ends up
    // and whether the mouse button is held from the start.
    const struct {
        const char* what;
        void (*set)(Button& b);
        bool pointerOver, held;
        glm::vec4 tint;
    } cases[] = {
        {"idle", [](Button&) {}, false, false, look.normalColor},
        {"mouse over", [](Button&) {}, true, false, look.highlightedColor},
        {"held down", [](Button&) {}, true, true, look.pressedColor},
        // Pressing selects the button, so it keeps that look once the pointer leaves.
        {"held, then dragged off", [](Button&) {}, false, true, look.selectedColor},
        {"not interactable", [](Button& b) { b.interactable = false; }, true, true, look.disabledColor},
        {"group not interactable",
         [](Button& b) {
             b.transform().parent()->gameObject().AddComponent<CanvasGroup>().interactable = false;
         },
         false, false, look.disabledColor},
        {"no transition",
         [](Button& b) {
             // Without a transition the tint stays white even though the button is disabled.
             b.transition = SelectionTransition::None;
             b.interactable = false;
         },
         false, false, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own runtime and fresh input, so no object, hover or held button
        // carries over.
        Runtime local;
        Input::ResetAll();
        Canvas& canvas = MakeCanvas("Canvas");
        MakeEventSystem();
        Button& button = MakeButton("B", canvas.transform(), {0, 0}, {200, 200}, nullptr);
        c.set(button);
        // The pointer starts on the button in every case, so a press lands there even when the
        // pointer is later moved away. The idle case therefore also checks that the hover look
        // goes away again.
        Input::InjectMousePosition(At({0, 0}));
        if (c.held) Input::InjectMouseButton(MouseButton::Left, true);
        local.Step(1.f / 60.f);
        // The button reaches 100 units to each side, so 10 is still on it and 600 is well off.
        Input::InjectMousePosition(c.pointerOver ? At({10, 0}) : At({600, 0}));
        // Gives the colour fade time to finish, so the tint can be compared with the final colour.
        local.RunFor(0.6f);
        const glm::vec4 tint = button.GetComponent<Image>()->transitionTint;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(tint[i], c.tint[i], 0.01f) << "channel " << i;
    }
    Input::ResetAll();
}

}  // namespace
