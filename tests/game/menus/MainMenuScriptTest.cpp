/*
 * Drives MainMenuScript through a hand-built scene and checks which panel shows, which highlights
 * and ad icons are lit and which ad calls go out. Build wires the component but leaves Start to
 * the first frame, so a test can set prefs, switches and ad fakes before it calls Frames(1). Ad
 * calls land as text in the shared journal, which tests compare in exact order and clear to
 * isolate a step. Forward steps wait for a loading bar of 3 s, so the clock has to run past that
 * before the next panel can be checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuScript.h"
#include "game/state/LoadingBar.h"

namespace {

using adstest::FakeAdController;
using engine::GameObject;
using engine::Prefs;
using game::MainMenuScript;
using game::ZuRemoteConfig;
using menustest::journal;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class MainMenuScriptTest : public menustest::MenusFixture {
protected:
    // A scene like the real one, minus the artwork: every panel, four
    // entries per selection panel, all widgets. Start has not run yet.
    MainMenuScript& Build() {
        auto& m = GameObject::Create("MainMenuScript").AddComponent<MainMenuScript>();
        auto& loading = Obj("loadingPanel");
        auto& bar = loading.AddComponent<game::LoadingBar>();
        // The timings in the tests rest on this value: 2.9 s must fall short of it and 3.1 s must
        // pass it. Change it and those RunFor calls have to change too.
        bar.loadingTime = 3.f;
        m.loadingPanel = &loading;
        // Obj makes these inactive, so a panel that later tests as active was opened by the script
        // and not by this setup.
        for (auto* field : {&m.avatarSelectionPanel, &m.flagSelectionPanel, &m.playerInfoSelectionPanel,
                            &m.mainMenuSelectionPanel, &m.settingsPanel, &m.exitPanel, &m.modeSelectionPanel,
                            &m.characterSelectionPanel, &m.chapterSelectionPanel, &m.airlineSelectionPanel,
                            &m.planeSelectionPanel, &m.weatherSelectionPanel, &m.gadgetSelectionPanel})
            *field = &Obj("panel");
        m.avatarSelectionPanel->name = "avatar";
        m.flagSelectionPanel->name = "flag";
        m.playerInfoSelectionPanel->name = "playerInfo";
        m.mainMenuSelectionPanel->name = "mainMenu";
        // Counts the lists, not the entries, so each of the 72 objects gets its own name, from
        // entry0_0 to entry17_3.
        int n = 0;
        // Unlike the panels, list entries start active. A false from Shown therefore means that
        // the script switched that entry off.
        for (auto* list : {&m.selectedBar_Avatars, &m.adIcons_Avatars, &m.selectedBar_Flags, &m.adIcons_Flags,
                           &m.selectedBar_Character, &m.adIcons_character, &m.selectedBar_Chapter,
                           &m.adIcons_Chapter, &m.selectedBar_Mode, &m.adIcons_Mode, &m.selectedBar_Airline,
                           &m.adIcons_Airline, &m.selectedBar_Plane, &m.adIcons_Plane, &m.selectedBar_Weather,
                           &m.adIcons_Weather, &m.selectedBar_Gadget, &m.adIcons_Gadget})
            *list = List("entry" + std::to_string(n++) + "_", 4);
        // These start inactive, so only a check that expects one to be on proves that the script
        // touched it.
        for (auto* icon :
             {&m.adIconSaveAvatarBtn, &m.adIconSaveFlagBtn, &m.adIconSavePlayerInfoBtn, &m.adIconPlayBtn,
              &m.adIconSaveModeBtn, &m.adIconSaveCharacterBtn, &m.adIconSaveAirlineBtn, &m.adIconSavePlaneBtn,
              &m.adIconSaveChapterBtn, &m.adIconSaveWeatherBtn, &m.adIconSaveGadgetBtn,
              &m.adIconSaveSettingBtn, &m.adIconNoExitBtn})
            *icon = &Obj("adIcon");
        auto& name = Obj("nameField", true).AddComponent<engine::InputField>();
        name.placeholder = &Obj("placeholder", true).AddComponent<engine::Text>();
        m.nameField = &name;
        m.genderDropdown = &Obj("gender", true).AddComponent<engine::Dropdown>();
        m.ageDropdown = &Obj("age", true).AddComponent<engine::Dropdown>();
        return m;
    }
    // An empty reference counts as not active, so a field that was never assigned also satisfies
    // EXPECT_FALSE(Active(...)).
    bool Active(const engine::Ref<GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(MainMenuScriptTest, FirstLaunchOpensTheAvatarPanelWithTheMrecAndLaterLaunchesTheMainMenu) {
    Add<FakeAdController>("AdController");
    // Set ahead of both launches, because the main menu decides on its play icon while it opens in
    // the second one.
    ZuRemoteConfig::Intr_play_btn = false;

    auto& first = Build();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(NATIVE,Start_MainMenu)"));
    EXPECT_TRUE(Active(first.avatarSelectionPanel));
    EXPECT_FALSE(Active(first.mainMenuSelectionPanel));
    // Entry 0 is preselected without any click, and the ad icons are the mirror image: every entry
    // but the selected one carries one.
    EXPECT_THAT(Shown(first.selectedBar_Avatars), ElementsAre(true, false, false, false));
    EXPECT_THAT(Shown(first.adIcons_Avatars), ElementsAre(false, true, true, true));
    EXPECT_TRUE(Active(first.adIconSaveAvatarBtn));
    engine::Destroy(first.gameObject());
    // Gives the destroyed menu a frame to go away, so that what the journal records next comes
    // from the second menu alone.
    Frames(1);

    journal.clear();
    // The same key and value that saving the player info stores at the end of a first launch.
    Prefs::SetInt("FirstTime", 1);
    auto& later = Build();
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("HideBannerAd(NATIVE)"));
    EXPECT_TRUE(Active(later.mainMenuSelectionPanel));
    EXPECT_FALSE(Active(later.avatarSelectionPanel));
    EXPECT_FALSE(Active(later.adIconPlayBtn)) << "the play icon follows Intr_play_btn";
}

TEST_F(MainMenuScriptTest, PicksMoveTheHighlightAndAskForAnAdAsTheirSwitchesSay) {
    auto& ads = Add<FakeAdController>("AdController");
    auto& m = Build();
    Frames(1);
    // One row sets the remote switch and what the fake has loaded, then names the journal and the
    // icon row expected after picking entry 2.
    struct Case {
        const char* what;
        bool rewardSwitch, rewardedReady, interstitialReady;
        std::vector<std::string> asked;
        std::vector<bool> icons;
    };
    // With the switch on, the icons show on all entries but the picked one, giving true, true,
    // false, true, whether or not an ad was ready. With it off, no icon shows and no ad is asked
    // for, even though both kinds are loaded.
    const Case avatarCases[] = {
        {"rewarded ready",
         true,
         true,
         true,
         {"ShowAd(REWARDED,AvatarSelectionBtn_RewrdAd,action)"},
         {true, true, false, true}},
        {"falls back to the interstitial",
         true,
         false,
         true,
         {"ShowAd(INTERSTITIAL,AvatarSelectionBtn_InterAd,none)"},
         {true, true, false, true}},
        {"nothing loaded: nothing shown", true, false, false, {}, {true, true, false, true}},
        {"switch off: no ad, no icons", false, true, true, {}, {false, false, false, false}},
    };
    for (const auto& c : avatarCases) {
        journal.clear();
        ZuRemoteConfig::rewrd_avatar_selection = c.rewardSwitch;
        ads.rewardedAvailable = c.rewardedReady;
        ads.interstitialAvailable = c.interstitialReady;
        // The rows share one menu, so from the second row on entry 2 is already selected. Picking
        // it again still asks for an ad.
        m.AvatarBtnOnClick(2);
        EXPECT_EQ(journal, c.asked) << c.what;
        EXPECT_THAT(Shown(m.selectedBar_Avatars), ElementsAre(false, false, true, false)) << c.what;
        EXPECT_EQ(Shown(m.adIcons_Avatars), c.icons) << c.what;
    }

    // The seven later panels ask whatever the switches hold.
    ZuRemoteConfig::rewrd_avatar_selection = ZuRemoteConfig::rewrd_flag_selection = false;
    // The interstitial is still available from the last row, so the two REWARDED entries below
    // also show that the rewarded ad is preferred when both are ready.
    ads.rewardedAvailable = true;
    journal.clear();
    m.characterSelectionBtnOnClick(1);
    m.GadgetSelectionBtnOnClick(3);
    EXPECT_THAT(journal, ElementsAre("ShowAd(REWARDED,CharacterSelectionBtnOnClick_RewrdAd,action)",
                                     "ShowAd(REWARDED,GadgetSelectionBtnOnClick_RewrdAd,action)"));
    EXPECT_THAT(Shown(m.adIcons_character), ElementsAre(true, false, true, true));

    // An entry the panel does not have changes nothing and asks for nothing.
    journal.clear();
    // The list has indices 0 to 3, so 1 is valid while 4 and -1 lie just outside either end. The
    // single journal entry belongs to the valid pick, and its highlight must survive the two bad
    // ones.
    m.WeatherSelectionBtnOnClick(1);
    m.WeatherSelectionBtnOnClick(4);
    m.WeatherSelectionBtnOnClick(-1);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_THAT(Shown(m.selectedBar_Weather), ElementsAre(false, true, false, false));
    EXPECT_TRUE(logs.Contains("weather entry 4 does not exist"));
}

// No ad controller is added here, so the chain also has to advance without one.
TEST_F(MainMenuScriptTest, FirstLaunchWalkThroughTheWholeChainIntoTheGame) {
    auto& m = Build();
    Frames(1);
    // Presses one save button and follows the bar: the loading panel must be up at once, the next
    // panel still closed after 2.9 s, and the two swapped by 3.1 s. The next panel is taken by
    // reference, so the field is read afresh at each check.
    auto step = [&](void (MainMenuScript::*save)(), const engine::Ref<GameObject>& next) {
        (m.*save)();
        EXPECT_TRUE(Active(m.loadingPanel));
        RunFor(2.9f);
        EXPECT_FALSE(Active(next)) << "the bar is not full yet";
        RunFor(0.2f);
        EXPECT_FALSE(Active(m.loadingPanel));
        EXPECT_TRUE(Active(next));
    };
    step(&MainMenuScript::saveAvatarBtnOnClick, m.flagSelectionPanel);
    EXPECT_FALSE(Active(m.avatarSelectionPanel));
    EXPECT_THAT(Shown(m.selectedBar_Flags), ElementsAre(true, false, false, false));

    step(&MainMenuScript::saveFlagBtnOnClick, m.playerInfoSelectionPanel);
    // One prompt plus the ages 3 to 50 makes 1 + 48 = 49 options, so index 1 is the youngest age.
    ASSERT_EQ(m.ageDropdown->options.size(), 49u);
    EXPECT_EQ(m.ageDropdown->options.front().text, "Enter your Age...");
    EXPECT_EQ(m.ageDropdown->options[1].text, "3");
    EXPECT_EQ(m.ageDropdown->options.back().text, "50");
    ASSERT_EQ(m.genderDropdown->options.size(), 3u);
    EXPECT_EQ(m.genderDropdown->options[2].text, "Female");
    // The input field holds its placeholder under a more general type, so the text can be read
    // only after a cast.
    EXPECT_EQ(dynamic_cast<engine::Text*>(m.nameField->placeholder.get())->text, "Enter your Name...");
    // The flag must wait for the player info to be saved. Stored any earlier, it would send a
    // player who quit halfway to the main menu on the next launch, past the panels left over.
    EXPECT_FALSE(Prefs::HasKey("FirstTime"));

    step(&MainMenuScript::savePlayerInfoBtnOnClick, m.mainMenuSelectionPanel);
    EXPECT_EQ(Prefs::GetInt("FirstTime", 0), 1);

    step(&MainMenuScript::playBtnOnClick, m.characterSelectionPanel);
    step(&MainMenuScript::SaveCharacterBtnOnClick, m.chapterSelectionPanel);
    step(&MainMenuScript::SaveChapterBtnOnClick, m.modeSelectionPanel);
    step(&MainMenuScript::SaveModeBtnOnClick, m.airlineSelectionPanel);
    step(&MainMenuScript::SaveAirlineBtnOnClick, m.planeSelectionPanel);
    step(&MainMenuScript::SavePlaneBtnOnClick, m.weatherSelectionPanel);
    step(&MainMenuScript::SaveWeatherBtnOnClick, m.gadgetSelectionPanel);

    // The bar follows scaled time, so at 0.5 its 3 s take 6 s of the test's clock. It also gives
    // the reset to 1 checked below something to undo.
    engine::Time::SetTimeScale(0.5f);
    logs.Clear();
    m.SaveGadgetBtnOnClick();
    EXPECT_TRUE(logs.Has("===== Gadget START 1 ====="));
    RunFor(6.1f);  // 3 s of bar at half speed
    EXPECT_EQ(ActiveScene(), "GameScene");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    std::vector<std::string> order;
    // Keeps just the marker lines, so other log output in between cannot upset the order check.
    for (auto& l : logs.lines)
        if (l.text.starts_with("=====")) order.push_back(l.text);
    EXPECT_THAT(order,
                ElementsAre("===== Gadget START 1 =====", "===== Gadget Enter 2 =====",
                            "===== BEFORE LOAD GAME SCENE =====", "===== AFTER LOAD GAME SCENE ====="));
}

TEST_F(MainMenuScriptTest, SavingTwiceWhileTheBarFillsRunsTheContinuationTwice) {
    Add<FakeAdController>("AdController");
    auto& m = Build();
    Frames(1);
    journal.clear();
    m.savePlayerInfoBtnOnClick();
    RunFor(1.f);
    // The second press comes at 1 s, yet both continuations have run by 3.1 s. It therefore shares
    // the fill in progress and does not start a 3 s wait of its own, which would end at 4 s.
    m.savePlayerInfoBtnOnClick();
    RunFor(2.1f);
    EXPECT_THAT(journal, ElementsAre("HideBannerAd(NATIVE)", "HideBannerAd(NATIVE)"));
    EXPECT_TRUE(Active(m.mainMenuSelectionPanel));
}

TEST_F(MainMenuScriptTest, SettingsAndExitOpenOverTheMainMenuAndCloseWithTheirInterstitials) {
    auto& ads = Add<FakeAdController>("AdController");
    ads.interstitialAvailable = true;
    Prefs::SetInt("FirstTime", 1);
    auto& m = Build();
    Frames(1);
    journal.clear();
    m.SettingBtnOnClick();
    RunFor(3.1f);
    EXPECT_TRUE(Active(m.settingsPanel));
    EXPECT_TRUE(Active(m.mainMenuSelectionPanel)) << "the main menu stays behind";
    // Opening goes through the bar, but closing takes effect within the call, so no time is run
    // before the check.
    m.SettingSaveBtnOnClick();
    EXPECT_FALSE(Active(m.settingsPanel));

    // With this switch off, the exit panel shows no ad icon and its No button only hides the
    // banner, although an interstitial is loaded. The journal below has one ShowAd, from the
    // settings.
    ZuRemoteConfig::Intr_exit_noBtn_selection = false;
    m.ExitBtnOnClick();
    RunFor(3.1f);
    EXPECT_TRUE(Active(m.exitPanel));
    EXPECT_FALSE(Active(m.adIconNoExitBtn));
    m.ExitNoBtnOnClick();
    EXPECT_FALSE(Active(m.exitPanel));
    EXPECT_THAT(journal, ElementsAre("ShowBannerAd(NATIVE,SettingBtnOnClick)", "HideBannerAd(NATIVE)",
                                     "ShowAd(INTERSTITIAL,SettingSaveBtnOnClick,none)",
                                     "ShowBannerAd(NATIVE,ExitBtnOnClick)", "HideBannerAd(NATIVE)"));
}

TEST_F(MainMenuScriptTest, WithoutALoadingBarTheStepStillMovesOn) {
    auto& m = Build();
    // Emptied after Build and before Start, so the script never sees a loading panel. The step
    // must then finish inside the call itself, with no frame run in between.
    m.loadingPanel = {};
    Frames(1);
    m.saveAvatarBtnOnClick();
    EXPECT_TRUE(Active(m.flagSelectionPanel));
    EXPECT_TRUE(logs.Has("MainMenuScript: the loading panel has no LoadingBar; moving on without it."));
}

}  // namespace
