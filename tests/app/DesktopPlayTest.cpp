#include <gtest/gtest.h>

#include "app/DesktopPlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/state/MG_UIManager.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

// Desktop play on the real gameplay scene, driven through injected input.
class DesktopPlayTest : public testsupport::PrefsFixture {
protected:
    void SetUp() override {
        Audio::SetDefaultOutput(AudioOutput::Silent);
        Input::ResetAll();
        Prefs::SetInt("IsFirstInstall", 1);  // no welcome panel in the way
        Prefs::SetInt("Mission", 0);         // nor the story cutscene of a fresh game
        SceneManager::SetBuildList(scenes::BuildList());
        rt.LoadSceneNow(0);
        rt.LoadSceneNow(2);
        app::DesktopPlay::AttachTo(rt.activeScene());
        rt.RunFrames(2);
    }
    void TearDown() override { Input::ResetAll(); }
    void Key(KeyCode k) {
        Input::InjectKey(k, true);
        rt.Step(1.f / 60);
        Input::InjectKey(k, false);
        rt.Step(1.f / 60);
    }
    void ClickAt(glm::vec2 p) {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(MouseButton::Left, true);
        rt.Step(1.f / 60);
        Input::InjectMouseButton(MouseButton::Left, false);
        rt.Step(1.f / 60);
    }
    int Panel() { return game::MG_UIManager::instance->currentPanelIndex; }
    Runtime rt;
};

TEST_F(DesktopPlayTest, ClickCapturesTabFreesEscapePauses) {
    ASSERT_TRUE(game::MG_UIManager::instance);
    EXPECT_NE(rt.FindByPath("**/desktopHints"), nullptr) << "hints on the first play";
    EXPECT_EQ(Prefs::GetInt(app::DesktopPlay::kHintsShownKey), 1);

    const glm::vec2 view{Screen::width() * 0.5f, Screen::height() * 0.45f};
    ClickAt(view);
    EXPECT_TRUE(Input::pointerCaptured()) << "a click on the 3D view takes the mouse";
    Key(KeyCode::Tab);
    EXPECT_FALSE(Input::pointerCaptured());
    EXPECT_EQ(Panel(), -1) << "Tab does not pause";

    ClickAt(view);
    ASSERT_TRUE(Input::pointerCaptured());
    Key(KeyCode::Escape);
    EXPECT_FALSE(Input::pointerCaptured());
    EXPECT_EQ(Panel(), 0) << "Escape opens the pause panel";
    ClickAt(view);
    EXPECT_FALSE(Input::pointerCaptured()) << "with a panel up the mouse stays free for its buttons";
}

TEST_F(DesktopPlayTest, HintsShowOnlyOnTheFirstPlayAndGoAway) {
    ASSERT_NE(rt.FindByPath("**/desktopHints"), nullptr);
    rt.RunFor(app::DesktopPlay::kHintSeconds + 0.5f);
    EXPECT_EQ(rt.FindByPath("**/desktopHints"), nullptr);
    rt.LoadSceneNow(2);
    app::DesktopPlay::AttachTo(rt.activeScene());
    rt.RunFrames(2);
    EXPECT_EQ(rt.FindByPath("**/desktopHints"), nullptr);
}

}  // namespace
