// The keyboard's way to the HUD's buttons while the mouse is held for
// looking (a held mouse cannot click the interface).
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/interaction/InteractKeys.h"
#include "game/interaction/ReleasePointerOnShow.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;
using engine::Input;

class DesktopKeysTest : public testsupport::GameFixture {
protected:
    // Keys and pointer capture are static state in Input, so they are reset on both sides of a
    // test.
    DesktopKeysTest() { Input::ResetAll(); }
    ~DesktopKeysTest() override { Input::ResetAll(); }

    engine::Button& Button(const std::string& name, bool shown) {
        auto& go = GameObject::Create(name);
        auto& b = go.AddComponent<engine::Button>();
        // name is captured by value, because the reference may be gone when the button is pressed.
        // Hidden buttons get the listener too, so a wrong press would show in clicked.
        b.onClick.AddListener([this, name] { clicked += name + " "; });
        go.SetActive(shown);
        return b;
    }
    std::string clicked;
};

// Each case hides one more button from the front, so the press moves on from pick to close, place,
// scan and finally nothing.
TEST_F(DesktopKeysTest, EPressesTheFirstShownOfPickCloseAndTheMissionsButtons) {
    struct Case {
        bool pick, close, place, scan;
        const char* expected;
    };
    const Case cases[] = {
        {true, true, true, true, "pick "},    {false, true, true, true, "close "},
        {false, false, true, true, "place "}, {false, false, false, true, "scan "},
        {false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        engine::Runtime run;
        Input::EnsureSystem();
        clicked.clear();
        auto& keys = GameObject::Create("keys").AddComponent<game::InteractKeys>();
        keys.pickBtn = &Button("pick", c.pick);
        keys.altButton = &Button("close", c.close);
        keys.actionButtons = {&Button("place", c.place), &Button("scan", c.scan)};
        // One frame runs before the key goes down, one while it is down and one after its release,
        // so a single press must give a single name.
        run.RunFrames(1, dt);
        Input::InjectKey(engine::KeyCode::E, true);
        run.RunFrames(1, dt);
        Input::InjectKey(engine::KeyCode::E, false);
        run.RunFrames(1, dt);
        EXPECT_EQ(clicked, c.expected) << c.pick << c.close << c.place << c.scan;
    }
}

TEST_F(DesktopKeysTest, APanelOfButtonsGivesTheHeldMouseBackWhenItShows) {
    auto& panel = GameObject::Create("securityUI");
    panel.AddComponent<game::ReleasePointerOnShow>();
    panel.SetActive(false);
    Frames(1);
    Input::SetPointerCaptured(true);
    Frames(1);
    EXPECT_TRUE(Input::pointerCaptured());
    panel.SetActive(true);
    // No frame runs after SetActive, so the release has to happen within that call.
    EXPECT_FALSE(Input::pointerCaptured());
}

}  // namespace
