/*
 * Drives the desktop controls on the loaded play scene and checks when the mouse is held or freed,
 * when the pause panel opens and when the hints show. The fixture loads the scene, attaches
 * DesktopPlay to it and lets two frames pass; Key and ClickAt then inject a press and a release
 * with a step after each. Input state is shared by the whole process, so it is reset before and
 * after a test. A reload of scene 2 needs AttachTo again before the controls work on the new
 * scene.
 */
#include <gtest/gtest.h>

#include "app/DesktopPlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdSimulation.h"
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
        // Must follow the load of scene 2: it is handed whichever scene is active at this moment.
        app::DesktopPlay::AttachTo(rt.activeScene());
        rt.RunFrames(2);
    }
    void TearDown() override { Input::ResetAll(); }
    // Press and release get a step each, so a frame sees the key down and a later one sees it up.
    // With both injected before a single step the press could go unseen.
    void Key(KeyCode k) {
        Input::InjectKey(k, true);
        rt.Step(1.f / 60);
        Input::InjectKey(k, false);
        rt.Step(1.f / 60);
    }
    // The position goes in ahead of the button, so the press already lands at p.
    void ClickAt(glm::vec2 p) {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(MouseButton::Left, true);
        rt.Step(1.f / 60);
        Input::InjectMouseButton(MouseButton::Left, false);
        rt.Step(1.f / 60);
    }
    // The tests read -1 as no panel and 0 as the pause panel. The manager is not checked for null,
    // so the scene must be loaded.
    int Panel() { return game::MG_UIManager::instance->currentPanelIndex; }
    Runtime rt;
};

TEST_F(DesktopPlayTest, ClickCapturesTabFreesEscapePauses) {
    ASSERT_TRUE(game::MG_UIManager::instance);
    EXPECT_NE(rt.FindByPath("**/desktopHints"), nullptr) << "hints on the first play";

    // At 1920 by 1080 this is the point (960, 486).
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

// The hints stay, play after play, until the player has both moved and
// looked; they stand back behind a panel and the tool panel.
TEST_F(DesktopPlayTest, HintsShowUntilThePlayerHasMovedAndLooked) {
    // Looked up afresh on each call, because a pointer kept across a reload would not belong to
    // the new scene.
    auto hints = [this] { return rt.FindByPath("**/desktopHints"); };
    ASSERT_NE(hints(), nullptr);
    rt.RunFor(12.f);
    ASSERT_NE(hints(), nullptr) << "no timer takes them away";
    EXPECT_TRUE(hints()->activeSelf());

    Key(KeyCode::Escape);
    EXPECT_FALSE(hints()->activeSelf()) << "hidden behind the pause panel";
    game::MG_UIManager::instance->OnButtonClick(1);
    rt.Step(1.f / 60);
    EXPECT_TRUE(hints()->activeSelf());
    game::MG_UIManager::instance->ToolBtnClick();
    rt.Step(1.f / 60);
    EXPECT_FALSE(hints()->activeSelf()) << "hidden behind the tool panel";
    game::MG_UIManager::instance->ToolBtnClick();

    // Moving alone is not enough; the next play shows them again.
    Key(KeyCode::W);
    rt.LoadSceneNow(2);
    app::DesktopPlay::AttachTo(rt.activeScene());
    rt.RunFrames(2);
    ASSERT_NE(hints(), nullptr);
    EXPECT_FALSE(Prefs::HasKey(app::DesktopPlay::kHintsShownKey));

    // The walk is repeated after the reload, so that moving and looking happen within one play.
    Key(KeyCode::W);
    ClickAt({Screen::width() * 0.5f, Screen::height() * 0.45f});
    ASSERT_TRUE(Input::pointerCaptured());
    Input::InjectMouseMotion({12.f, 3.f});
    rt.RunFrames(2);
    EXPECT_EQ(hints(), nullptr) << "moved and looked: learnt";
    EXPECT_EQ(Prefs::GetInt(app::DesktopPlay::kHintsShownKey), 1);
    // A fresh scene and a fresh attach: now just the stored 1 can keep the hints away.
    rt.LoadSceneNow(2);
    app::DesktopPlay::AttachTo(rt.activeScene());
    rt.RunFrames(2);
    EXPECT_EQ(hints(), nullptr);
}

// Whatever asks for a click while the mouse is held for looking gives it
// back: a held mouse cannot click the interface.
TEST_F(DesktopPlayTest, AdsAndPanelsOfButtonsGiveTheHeldMouseBack) {
    const glm::vec2 view{Screen::width() * 0.5f, Screen::height() * 0.45f};
    auto& ads = engine::sdk::AdSimulation::Get();
    ClickAt(view);
    ASSERT_TRUE(Input::pointerCaptured());
    bool closed = false;
    engine::sdk::FullScreenAd ad;
    ad.format = "INTER";
    // The callback writes to a local by reference, so it has to run before the test returns.
    ad.onClosed = [&closed] { closed = true; };
    ASSERT_TRUE(ads.OpenFullScreen(ad));
    rt.Step(1.f / 60);
    EXPECT_FALSE(Input::pointerCaptured()) << "the ad's X needs the mouse";
    ClickAt(view);
    EXPECT_FALSE(Input::pointerCaptured()) << "a click on the ad does not take it";
    ads.CloseFullScreen();
    rt.RunFrames(2);
    EXPECT_TRUE(closed);

    for (const char* panel : {"levelFailedUi", "levelCompleteUi", "rateUsBG", "securityUI"}) {
        ClickAt(view);
        ASSERT_TRUE(Input::pointerCaptured()) << panel;
        GameObject* go = rt.FindByPath(std::string("**/") + panel);
        ASSERT_NE(go, nullptr) << panel;
        go->SetActive(true);
        rt.Step(1.f / 60);
        EXPECT_FALSE(Input::pointerCaptured()) << panel;
        // The panel is put away and a step run, so that the next round's click reaches the view
        // and can capture the mouse again.
        go->SetActive(false);
        rt.Step(1.f / 60);
    }
}

}  // namespace
