/*
 * Runs the gameplay shell and the settings screens in a simulated scene and checks panels, delays,
 * stored values, analytics events and ad requests. BuildShell registers three scenes and loads the
 * third, whose builder calls MakeShell to create and wire the objects. Tests then call the
 * managers directly and advance time with Frames or RunFor. The managers are reached through
 * static instances, so TearDown clears them between tests. The settings tests inherit that setup
 * and teardown but create their own audio manager, sliders and switches instead of a shell.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/sdk/AdSimulation.h"
#include "game/ads/AdController.h"
#include "game/ads/ZuRemoteConfig.h"
#include "support/AdsSupport.h"
#include "game/ads/MG_AdController.h"
#include "game/services/ZuAnalysisManager.h"
#include "game/state/AudioManager.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"
#include "game/state/SettingManager.h"
#include "game/state/SettingsManager.h"
#include "support/GameFixture.h"

using namespace engine;
using game::MG_GameHandler;
using game::MG_UIManager;
using game::PreferenceManager;

namespace {

// A gameplay shell as the scene builds it: six panels, texts, a handler.
class ShellTest : public testsupport::GameFixture {
protected:
    void SetUp() override { Audio::SetDefaultOutput(AudioOutput::Silent); }
    // These statics outlive a single test, so a leftover pointer would lead the next test to an
    // object of a finished scene. The listener volume is restored because the settings test ends
    // with it at 0.
    void TearDown() override {
        MG_GameHandler::instance = nullptr;
        MG_UIManager::instance = nullptr;
        game::AudioManager::instance.Reset();
        AudioListener::SetVolume(1.f);
    }

    // A scene's position in the list is its build index: 1 is the menu and 2 the gameplay scene,
    // the numbers the tests compare with. The builder runs again on each later load of scene 2,
    // after this call has returned, so withHandler is captured by value.
    void BuildShell(bool withHandler = true) {
        SceneManager::SetBuildList({{"Splash", [](Scene&) {}},
                                    {"MainMenu", [](Scene&) {}},
                                    {"GameScene", [this, withHandler](Scene&) { MakeShell(withHandler); }}});
        rt.LoadSceneNow(2);
    }
    void MakeShell(bool withHandler) {
        auto& uiGo = GameObject::Create("MG_UIManager");
        auto& ui = uiGo.AddComponent<MG_UIManager>();
        // The order matters, since panels are addressed by index: the tests use 0 for pause, 2 for
        // the end of the day and 3 for the welcome panel.
        for (int i = 0; i < 6; ++i) ui.panels.push_back(&GameObject::Create("panels" + std::to_string(i)));
        ui.taskText = &GameObject::Create("taskText").AddComponent<Text>();
        // Five entries make 0..4 the valid range; the text test uses 7 and -1 as its out-of-range
        // values.
        ui.taskTextString = {"t0", "t1", "t2", "t3", "t4"};
        ui.elsaSideText = &GameObject::Create("elsaSideText").AddComponent<Text>();
        ui.elsataskTextString = {"e0", "e1"};
        for (int i = 0; i < 3; ++i)
            ui.fpsPickedItems.push_back(&GameObject::Create("item" + std::to_string(i)));
        auto& alert = GameObject::Create("alertText");
        // The message must be the first child of the alert object, because the alert test reads it
        // through GetChild(0).
        GameObject::Create("alertMessage", &alert.transform()).AddComponent<Text>();
        ui.alertText = &alert;
        if (!withHandler) return;
        auto& h = GameObject::Create("MG_GameHandler").AddComponent<MG_GameHandler>();
        h.moneyText = &GameObject::Create("moneyText").AddComponent<Text>();
        for (int i = 0; i < 3; ++i) h.playerView.push_back(&GameObject::Create("view" + std::to_string(i)));
        h.eleArrow = &GameObject::Create("eleArrow");
    }
    // Looks the instance up on each call, so tests should use it afresh after a scene load instead
    // of keeping a reference to the earlier shell.
    MG_UIManager& ui() { return *MG_UIManager::instance; }
    MG_GameHandler& handler() { return *MG_GameHandler::instance; }
    bool Shown(int panel) { return ui().panels[panel]->activeSelf(); }
};

TEST_F(ShellTest, FreshInstallShowsTheWelcomePanelAfterHalfASecondOnlyOnce) {
    BuildShell();
    EXPECT_FALSE(Shown(3));
    // 0.4 s and then 0.4 + 0.15 = 0.55 s bracket the half-second delay without depending on the
    // exact frame.
    RunFor(0.4f);
    EXPECT_FALSE(Shown(3));
    RunFor(0.15f);
    EXPECT_TRUE(Shown(3));
    EXPECT_EQ(ui().currentPanelIndex, 3);
    EXPECT_EQ(Prefs::GetInt("IsFirstInstall"), 1);
    EXPECT_TRUE(PreferenceManager::IsLevelUnlocked(0));
    EXPECT_EQ(handler().moneyText->text, "$500");

    rt.LoadSceneNow(2);  // the next visit is no fresh install
    // Twice the delay, so a panel that was merely late would still be caught.
    RunFor(1.f);
    EXPECT_FALSE(Shown(3));
}

// Both a negative amount and exactly 0 count as no money. The replacement is written back to the
// store as well as held by the handler, and adding 25 then shows "$525".
TEST_F(ShellTest, StoredMoneyAtOrBelowZeroIsReplacedBy500) {
    for (int stored : {-20, 0}) {
        PreferenceManager::SetCurrentMoney(stored);
        BuildShell();
        EXPECT_EQ(handler().GetCurrentMoney(), 500) << stored;
        EXPECT_EQ(PreferenceManager::GetCurrentMoney(), 500);
    }
    handler().AddMoney(25);
    EXPECT_EQ(handler().moneyText->text, "$525");
    Relaunch();
    EXPECT_EQ(PreferenceManager::GetCurrentMoney(), 525) << "money changes are saved";
}

// DisplayText shows a text and stores its index, while DisplayStartText only shows it. An index
// outside the list changes neither the label nor the stored value.
TEST_F(ShellTest, TextsIgnoreOutOfRangeIndicesAndStoreOnlyWhenAsked) {
    BuildShell();
    ui().DisplayText(2);
    EXPECT_EQ(ui().taskText->text, "t2");
    EXPECT_EQ(PreferenceManager::GetTaskTextIndex(), 2);
    ui().DisplayText(7);
    ui().DisplayText(-1);
    EXPECT_EQ(ui().taskText->text, "t2");
    EXPECT_EQ(PreferenceManager::GetTaskTextIndex(), 2);
    ui().DisplayStartText(4);
    EXPECT_EQ(ui().taskText->text, "t4");
    EXPECT_EQ(PreferenceManager::GetTaskTextIndex(), 2);
    ui().DisplayElsaText(1);
    EXPECT_EQ(PreferenceManager::GetElsaTaskText(), "e1");

    // Text 4 was shown last, but the stored index is still 2, so the reload brings back "t2".
    rt.LoadSceneNow(2);
    EXPECT_EQ(ui().taskText->text, "t2") << "the stored task text comes back at start";
}

TEST_F(ShellTest, PauseMenuButtonsAndTheInvalidType) {
    BuildShell();
    auto& analytics = GameObject::Create("analytics").AddComponent<game::ZuAnalysisManager>();
    GameObject::Create("ads").AddComponent<game::MG_AdController>();
    ui().OnButtonClick(0);
    EXPECT_TRUE(Shown(0));
    ui().OnButtonClick(1);
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(ui().currentPanelIndex, -1);
    // Drops earlier output so that the warning can only come from the invalid button.
    logs.Clear();
    ui().OnButtonClick(4);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "[TVK_UIManager] Invalid button type: 4"));
    EXPECT_EQ(ui().currentPanelIndex, -1);
    // Only the two valid clicks are reported; button 4 adds no event.
    EXPECT_EQ(analytics.requestedEvents, (std::vector<std::string>{"Pause_Btn_Clk", "Pause_Resume_Btn_Clk"}));

    ui().OnButtonClick(3);
    // One frame lets the scene change asked for by the home button take place before the index is
    // read.
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

// Mission timers count scaled time, so the pause button must hold it still until the
// player leaves the pause panel by any of its ways out.
TEST_F(ShellTest, ThePauseButtonHoldsGameTimeUntilThePanelIsLeft) {
    struct Exit {
        const char* name;
        std::function<void(MG_UIManager&)> leave;
    };
    const std::vector<Exit> exits = {
        {"resume", [](MG_UIManager& u) { u.OnButtonClick(1); }},
        {"objectives back", [](MG_UIManager& u) { u.CloseObjectivePanel(); }},
        {"retry", [](MG_UIManager& u) { u.OnButtonClick(2); }},
        {"home", [](MG_UIManager& u) { u.OnButtonClick(3); }},
        // A claim made from the pause panel ends with its continue button, which hides every panel.
        {"continue after a claim", [](MG_UIManager& u) { u.HideAllPanels(); }},
    };
    for (const auto& exit : exits) {
        SCOPED_TRACE(exit.name);
        // Built anew for each exit, because retry and home move away from the scene they start in.
        BuildShell();
        ui().OnButtonClick(0);
        EXPECT_EQ(Time::timeScale(), 0.f);
        const float before = Time::time();
        Frames(3);
        // Exact equality works because a time scale of 0 adds nothing to the clock over the three
        // frames.
        EXPECT_EQ(Time::time(), before) << "game time stands still behind the pause panel";
        exit.leave(ui());
        // Checked before any frame runs: leaving must restore the scale itself, not depend on a
        // later scene load.
        EXPECT_EQ(Time::timeScale(), 1.f);
        Frames(1);
    }
    // Opening the objectives panel from the claim control is not a pause.
    BuildShell();
    // Shows the same objectives panel but by another route, and game time must keep running.
    ui().OpenObjectivePanelClaimBtn();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(ShellTest, FlyerAndCameraViewsShowOneEntryAtATime) {
    BuildShell();
    auto shown = [](const std::vector<Ref<GameObject>>& v) {
        std::vector<bool> out;
        for (auto& g : v) out.push_back(g->activeSelf());
        return out;
    };
    ui().EnableFlyer(0);
    EXPECT_EQ(shown(ui().fpsPickedItems), (std::vector<bool>{true, false, false}));
    // Choosing the entry that is already shown hides it, so the same index works as a toggle. A
    // different index, as in the next call, shows that entry alone.
    ui().EnableFlyer(0);
    EXPECT_EQ(shown(ui().fpsPickedItems), (std::vector<bool>{false, false, false}));
    ui().EnableFlyer(2);
    EXPECT_EQ(shown(ui().fpsPickedItems), (std::vector<bool>{false, false, true}));
    handler().SwitchSceneCamera(1);
    EXPECT_EQ(shown(handler().playerView), (std::vector<bool>{false, true, false}));
    // An index that matches no entry hides all views.
    handler().SwitchSceneCamera(-1);
    EXPECT_EQ(shown(handler().playerView), (std::vector<bool>{false, false, false}));
}

TEST_F(ShellTest, AlertShowsForFiveSeconds) {
    BuildShell();
    ui().DisplayAlertText("Watch out!");
    auto* text = ui().alertText->transform().GetChild(0)->GetComponent<Text>();
    EXPECT_TRUE(ui().alertText->activeSelf());
    EXPECT_EQ(text->text, "Watch out!");
    // 4.9 s and then 5.1 s in total bracket the five seconds. Hiding the alert also empties its
    // text.
    RunFor(4.9f);
    EXPECT_TRUE(ui().alertText->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(ui().alertText->activeSelf());
    EXPECT_EQ(text->text, "");
}

TEST_F(ShellTest, DayEndedShowsItsPanelAtOnceAndReportsOneStepLater) {
    BuildShell();
    auto& analytics = GameObject::Create("analytics").AddComponent<game::ZuAnalysisManager>();
    GameObject::Create("ads").AddComponent<game::MG_AdController>();
    ui().GameOverCall();
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(ui().currentPanelIndex, 2);
    // The panel appears within the call itself, but the event must not be requested yet; it
    // arrives during the frames that follow.
    EXPECT_TRUE(analytics.requestedEvents.empty());
    Frames(2);
    EXPECT_EQ(analytics.requestedEvents, std::vector<std::string>{"Day_Ended"});
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2) << "the day-end panel waits for the player";
}

// The shell's interstitials depend on the mediation controller, not on the
// per-scene MG_AdController: a scene with only the latter asks for nothing
// (and does not log the objective panel's placement).
TEST_F(ShellTest, ShellInterstitialsNeedTheMediationController) {
    // Pairs each way of asking for an interstitial with the placement name it must pass on. Each
    // pair runs without and then with the mediation controller.
    struct Case {
        const char* placement;
        std::function<void(MG_UIManager&)> act;
    };
    const Case cases[] = {
        {"Pause_Retry_Btn_Clk", [](MG_UIManager& u) { u.OnButtonClick(2); }},
        {"Pause_Home_Btn_Clk", [](MG_UIManager& u) { u.OnButtonClick(3); }},
        {"Intr_obj_pnlbck", [](MG_UIManager& u) { u.CloseObjectivePanel(); }},
        {"Day_Ended_Continue_Btn_Clk", [](MG_UIManager& u) { u.ClearPrefsAndReloadScene(); }},
    };
    testsupport::ScopedAdSettings ads;
    game::ZuRemoteConfig::ShowAppOpenAfterInterstitial = false;  // only the interstitial comes up
    for (const Case& c : cases) {
        for (bool withMediation : {false, true}) {
            SCOPED_TRACE(std::string(c.placement) + (withMediation ? " with" : " without") + " mediation");
            BuildShell();
            // Either collaborator alone: only the mediation controller may let the request through.
            game::AdController* mediation = nullptr;
            if (withMediation)
                mediation = &testsupport::StartAdController();  // an interstitial is loaded by then
            else
                GameObject::Create("ads").AddComponent<game::MG_AdController>();
            // Building the shell and starting the controller may log too, so the placement check
            // below must see only what the action logs.
            logs.Clear();
            c.act(ui());
            Frames(2);
            if (mediation) {
                // Has to stop the test on failure, since the next line dereferences the
                // full-screen ad.
                ASSERT_EQ(testsupport::ShowingAd(), "INTER");
                EXPECT_EQ(engine::sdk::AdSimulation::Get().fullScreen()->placement, c.placement);
                testsupport::CloseFullScreenAd();
                // Left alive, the controller would still be there for the next case without
                // mediation and let its request through. The ad is closed first, and the extra
                // frame lets the destruction finish.
                engine::Destroy(mediation->gameObject());  // it survives scene loads
                Frames(1);
            } else {
                EXPECT_EQ(testsupport::ShowingAd(), "none");
            }
            // The log line is expected for one combination only: the objectives panel with
            // mediation present.
            EXPECT_EQ(logs.Has(LogLevel::Info, "Intr_obj_pnlbck"),
                      withMediation && std::string(c.placement) == "Intr_obj_pnlbck");
        }
    }
}

TEST_F(ShellTest, ClearAndReloadEmptiesTheStoreAndReturnsToTheMenu) {
    BuildShell();
    Prefs::SetInt("CustomerState_Willia", 3);
    Prefs::SetInt("Mission", 2);
    PreferenceManager::SetCurrentMoney(900);
    ui().ClearPrefsAndReloadScene();
    EXPECT_TRUE(logs.Has("Prefs cleared. Reloading scene..."));
    EXPECT_TRUE(logs.Has("Day Ended Called"));
    // Reloads only the stored preferences; the scene and its pending half-second delay carry on,
    // which the steps below rely on.
    Relaunch();
    EXPECT_TRUE(Prefs::Keys().empty()) << "the clear was saved";
    // 0.45 s is still in the gameplay scene and 0.55 s is in the menu, which brackets the delay
    // before the scene change.
    RunFor(0.45f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 2);
    RunFor(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(PreferenceManager::IsFirstInstall());
}

// The flag is stored as false before the shell exists, so the hidden arrow proves that it is read
// at start. EnableArrow then changes both the object and the saved flag, as the relaunch shows.
TEST_F(ShellTest, ArrowFlagsAreAppliedAtStartAndStored) {
    PreferenceManager::SetEleArrowState(false);
    BuildShell();
    Frames(1);
    EXPECT_FALSE(handler().eleArrow->activeSelf());
    handler().EnableArrow(true);
    EXPECT_TRUE(handler().eleArrow->activeSelf());
    Relaunch();
    EXPECT_TRUE(PreferenceManager::GetEleArrowState());
}

// ---- settings screens ----

class SettingsScreenTest : public ShellTest {
protected:
    // The root object stays inactive until the sources and clips are assigned, so the manager does
    // not start up with empty fields. Both sources have playOnAwake off, so sound begins only when
    // something asks for it.
    game::AudioManager& MakeAudio() {
        auto& go = GameObject::Create("AudioManager");
        go.SetActive(false);
        auto& music = GameObject::Create("music", &go.transform()).AddComponent<AudioSource>();
        music.playOnAwake = false;
        auto& sfx = GameObject::Create("sfx", &go.transform()).AddComponent<AudioSource>();
        sfx.playOnAwake = false;
        auto& am = go.AddComponent<game::AudioManager>();
        am.bgMusicSource = &music;
        am.sfxSource = &sfx;
        am.mainMenuMusicClip = SoundBank::Get("music_menu");
        am.gameplayMusicClip = SoundBank::Get("music_game");
        am.soundEffectClips = {SoundBank::Get("click")};
        go.SetActive(true);
        return am;
    }
};

// Only the music volume is stored beforehand, so the sound slider has to start at the default of
// 1. Moving music to 0 stops the track and raising it again starts the menu clip, whereas sound at
// 0 mutes its source.
TEST_F(SettingsScreenTest, VolumeSlidersStartAtTheStoredValuesAndDriveTheMusic) {
    PreferenceManager::SetMusicPref(0.6f);
    auto& am = MakeAudio();
    auto& go = GameObject::Create("volumes");
    auto& sm = go.AddComponent<game::SettingsManager>();
    auto& music = GameObject::Create("musicSlider").AddComponent<Slider>();
    auto& sound = GameObject::Create("soundSlider").AddComponent<Slider>();
    sm.musicSlider = &music;
    sm.soundSlider = &sound;
    // The sliders are assigned after the component is added; this frame lets it read the stored
    // volumes into them.
    Frames(1);
    EXPECT_FLOAT_EQ(music.value(), 0.6f);
    EXPECT_FLOAT_EQ(sound.value(), 1.f);
    music.SetValue(0.f);
    EXPECT_FALSE(am.bgMusicSource->isPlaying());
    music.SetValue(0.4f);
    EXPECT_TRUE(am.bgMusicSource->isPlaying());
    EXPECT_EQ(am.bgMusicSource->clip, am.mainMenuMusicClip);
    sound.SetValue(0.f);
    EXPECT_TRUE(am.sfxSource->mute);
}

TEST_F(SettingsScreenTest, SwitchesApplyAndStoreOnlyOnSave) {
    struct Case {
        int storedSound;
        bool shownOn;
    };
    // Only a stored 1 shows as on; 2 is off, just as 0 is.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        Prefs::SetInt("Sound", c.storedSound);
        auto& go = GameObject::Create("settings");
        auto& sm = go.AddComponent<game::SettingManager>();
        auto& soundImage = GameObject::Create("soundImage").AddComponent<Image>();
        sm.soundImage = &soundImage;
        sm.onSprite = Sprite::Builtin(BuiltinSprite::Tick);
        sm.offSprite = Sprite::Builtin(BuiltinSprite::Circle);
        Frames(1);
        EXPECT_EQ(sm.soundOn, c.shownOn) << c.storedSound;
        EXPECT_EQ(soundImage.sprite, c.shownOn ? sm.onSprite : sm.offSprite);
        Destroy(go);
        Frames(1);
    }

    // Removes the value 2 left by the last case. With no key the switch starts on, so a single
    // toggle turns it off.
    Prefs::DeleteAll();
    auto& go = GameObject::Create("settings");
    auto& sm = go.AddComponent<game::SettingManager>();
    Frames(1);
    sm.ToggleSound();
    // The toggle changes only the component's own state; neither the store nor the listener volume
    // follows until SaveSettings.
    EXPECT_FALSE(Prefs::HasKey("Sound"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f) << "nothing audible changes before saving";
    sm.SaveSettings();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    EXPECT_TRUE(logs.Has("Settings Saved!"));
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
    // Music was never toggled, yet saving writes its key as well, with the value for on. The
    // fallback -1 would reveal a missing key.
    EXPECT_EQ(Prefs::GetInt("Music", -1), 1);
}

}  // namespace
