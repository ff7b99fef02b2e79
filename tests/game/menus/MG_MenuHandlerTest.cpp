/*
 * Drives the menu through its operations and checks which panel shows, what was asked of the ad
 * and analytics fakes, and which scene is active. Panels are addressed by their index in one
 * table, and one at most may be shown. Back operations switch at once, while the Open operations
 * tested here pass through loading panel 1 and reach their target half a second later. The fakes
 * write to one shared journal, so tests clear it before the step they measure. The last test
 * covers the guard that hides the menu on portrait screens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "game/ads/MG_AdController.h"
#include "game/menus/MG_MenuHandler.h"
#include "game/menus/TurnDeviceGuard.h"
#include "game/state/LoadingController.h"

namespace {

using adstest::FakeAdController;
using adstest::FakeAnalytics;
using engine::GameObject;
using game::MG_MenuHandler;
using menustest::journal;
using testing::ElementsAre;
using testing::IsEmpty;

class MG_MenuHandlerTest : public menustest::MenusFixture {
protected:
    // The seventeen-panel table with a loading controller on panel 1 that
    // would load the gameplay scene 0.5 s + 1 s after it shows.
    MG_MenuHandler& Build(bool withLoader = true) {
        auto& h = GameObject::Create("MG_MenuHandler").AddComponent<MG_MenuHandler>();
        h.mainMenuPanels = List("mainMenuPanels", 17);
        // Starts at 1 so that panel 0 stays active as the opening panel. ShownPanel relies on
        // there being no second active one.
        for (size_t i = 1; i < h.mainMenuPanels.size(); ++i) h.mainMenuPanels[i]->SetActive(false);
        if (withLoader) {
            // The controller is added while its panel is inactive, so its wait does not begin
            // until the panel is first shown.
            auto& lc = h.mainMenuPanels[1]->AddComponent<game::LoadingController>();
            lc.sceneNo = 2;
            lc.delayBeforeLoading = 0.5f;
            lc.loadingDuration = 1.f;
        }
        h.privacyLink = "https://www.example.com/privacy";
        return h;
    }
    static int ShownPanel(MG_MenuHandler& h) {
        // -1 means that no panel is shown. A second active panel records a failure, after which
        // the scan goes on and the higher index is returned.
        int shown = -1;
        for (size_t i = 0; i < h.mainMenuPanels.size(); ++i)
            if (h.mainMenuPanels[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two panels shown";
                shown = int(i);
            }
        return shown;
    }
    void WithAds(bool interstitialReady = true) {
        // The fakes are created before the MG_AdController that passes requests on to them. A test
        // that skips this helper sees no journal entries.
        Add<FakeAdController>("AdController").interstitialAvailable = interstitialReady;
        Add<FakeAnalytics>("ZuAnalysisManager");
        Add<game::MG_AdController>("MG_AdController");
    }
};

TEST_F(MG_MenuHandlerTest, FirstFrameSendsTheScreenEventAsksForTheRatingAndHidesTheMrec) {
    WithAds();
    Build();
    Frames(1);
    // ElementsAre fixes the order as well as the content, and one extra request would fail the
    // test.
    EXPECT_THAT(journal, ElementsAre("PromptRateMenu(false)", "CustomEvent(Main_Menu_Screen)",
                                     "ShowBannerAd(BANNER,Banner)", "HideBannerAd(NATIVE)"));
}

TEST_F(MG_MenuHandlerTest, BackOperationsGoStraightToTheirPanelWithTheirEvent) {
    WithAds();
    auto& h = Build();
    Frames(1);
    struct Case {
        void (MG_MenuHandler::*op)();
        int panel;
        const char* event;  // "" for none
    };
    const Case cases[] = {
        {&MG_MenuHandler::CloseModeSelection, 0, "Modee_Selection_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseChracterSelection, 8, "Chracter_Selection_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseChapterPanel, 15, ""},
        {&MG_MenuHandler::CloseWeatherSelection, 7, "Weather_Selection_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseMonkeyPanel, 8, "MonkeyPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseMiniMonkeyPanel, 9, "MiniMonkeyPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseSecurityGuardPanel, 10, "SecurityGuardPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseElephantPanel, 11, "ElephantPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseProvokeMonsterPanel, 12, "ProvokeMonsterPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseEnironmentPanel, 13, "EnironmentPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseDomesticRanchAnimalsPanel, 14, "DomesticRanchAnimalsPanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseItemToTeasePanel, 15, "ItemToTeasePanel_Back_Btn_Clk"},
        {&MG_MenuHandler::CloseSetting, 0, ""},
        {&MG_MenuHandler::CloseNamePanel, 0, ""},
    };
    for (const auto& c : cases) {
        // No case leads to panel 5, so an operation that does nothing is noticed. The journal is
        // cleared after this move, so only the operation's own requests are compared.
        h.OpenSelectedPanel(5);
        journal.clear();
        (h.*c.op)();
        // No frame has run since the call, so the switch has to be immediate and not go through
        // the loading panel.
        EXPECT_EQ(ShownPanel(h), c.panel) << c.event;
        // An empty name demands an empty journal. Where there is a name, the event must be the
        // only entry, so going back never asks for an ad in these cases.
        if (*c.event)
            EXPECT_THAT(journal, ElementsAre(std::string("CustomEvent(") + c.event + ")"));
        else
            EXPECT_THAT(journal, IsEmpty());
    }
}

TEST_F(MG_MenuHandlerTest, OpenWeatherShowsTheLoadingPanelThenPanelEightWithoutLoadingAScene) {
    WithAds();
    auto& h = Build();
    Frames(1);
    journal.clear();
    h.OpenWeatherSelection();
    EXPECT_EQ(ShownPanel(h), 1);
    // Showing panel 1 would normally let its controller load the game after 1.5 s. The flag stops
    // that when the panel only covers a menu change.
    EXPECT_TRUE(h.mainMenuPanels[1]->GetComponent<game::LoadingController>()->skipLoadScene);
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Weather_Selection_Next_Btn_Clk)",
                                     "ShowAd(INTERSTITIAL,Weather_Selection_Next_Btn_Clk,none)"));
    // The two waits bracket the half second: still the loading panel at 0.45 s, the target at 0.55
    // s.
    RunFor(0.45f);
    EXPECT_EQ(ShownPanel(h), 1);
    RunFor(0.1f);
    EXPECT_EQ(ShownPanel(h), 8);
    // This brings the time since opening to about 2.55 s, well past the 1.5 s at which an
    // unskipped controller would have left the menu.
    RunFor(2.f);
    EXPECT_EQ(ActiveScene(), "MainMenu");

    // A switch inside the half second does not cancel the pending target.
    h.OpenMonkeyPanel();
    RunFor(0.2f);
    h.CloseMonkeyPanel();
    // Going back shows panel 8 at 0.2 s, but the switch queued by OpenMonkeyPanel still fires at
    // 0.5 s. At 0.6 s its target, panel 9, is therefore the one shown.
    RunFor(0.4f);
    EXPECT_EQ(ShownPanel(h), 9);
}

TEST_F(MG_MenuHandlerTest, LoadGameplayAfterAnOpenClearsTheSkipAndLoadsTheGame) {
    auto& h = Build();
    Frames(1);
    // This leaves the skip flag set on the shared loading controller. LoadGameplay has to clear
    // it, or the game would never load from the same panel.
    h.OpenModeSelection();
    RunFor(0.6f);
    EXPECT_EQ(ShownPanel(h), 5);
    h.LoadGameplay();
    EXPECT_EQ(ShownPanel(h), 1);
    // The load is due 0.5 s + 1 s after the panel shows, so the scene is still the menu at 1.4 s
    // and must have changed by 1.6 s.
    RunFor(1.4f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    RunFor(0.2f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(MG_MenuHandlerTest, MainMenuButtonsAndAnswers) {
    WithAds();
    auto& h = Build();
    Frames(1);
    struct Case {
        void (MG_MenuHandler::*op)();
        int panel;
        std::vector<std::string> asked;
    };
    // The rows run in sequence with no reset, so each No answer starts from the panel its question
    // opened. Only Continue and Settings ask for an ad, and only after their event.
    const Case cases[] = {
        {&MG_MenuHandler::ContinueBtnClick,
         2,
         {"CustomEvent(Continue_Btn_Clk)", "ShowAd(INTERSTITIAL,Continue_Btn,none)"}},
        {&MG_MenuHandler::SettingBtnClick,
         4,
         {"CustomEvent(Setting_Btn_Clk)", "ShowAd(INTERSTITIAL,Settings,none)"}},
        {&MG_MenuHandler::ExitBtnClick, 2, {"CustomEvent(Exit_Btn_Clk)"}},
        {&MG_MenuHandler::ExitNoBtnClick, 0, {"CustomEvent(Exit_No_Btn_Clk)"}},
        {&MG_MenuHandler::PrivacyBtnClick, 3, {"CustomEvent(Privacy_Btn_Clk)"}},
        {&MG_MenuHandler::PrivacyNoBtnClick, 0, {"CustomEvent(Privacy_No_Btn_Clk)"}},
        {&MG_MenuHandler::PrivacyYesBtnClick, 0, {"CustomEvent(Privacy_Yes_Btn_Clk)"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        (h.*c.op)();
        EXPECT_EQ(ShownPanel(h), c.panel) << c.asked.front();
        EXPECT_EQ(journal, c.asked);
    }
    // Across all seven clicks the address is opened exactly once, and it is the privacyLink set in
    // Build.
    EXPECT_THAT(engine::Application::openedUrls(), ElementsAre("https://www.example.com/privacy"));

    // The table has indices 0 to 16, so 17 is the first one past its end. Panel 0 is still shown
    // from the last case, and both calls must leave it so.
    h.OpenSelectedPanel(17);
    h.OpenSelectedPanel(-1);
    EXPECT_EQ(ShownPanel(h), 0) << "a panel the table lacks changes nothing";
}

TEST_F(MG_MenuHandlerTest, WithoutAdControllerOrLoadingControllerNavigationStillWorks) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    auto& h = Build(false);
    Frames(1);
    h.OpenWeatherSelection();
    // The change to panel 8 keeps its half-second delay even though panel 1 has no controller; the
    // lack of one is only logged.
    RunFor(0.6f);
    EXPECT_EQ(ShownPanel(h), 8);
    EXPECT_THAT(journal, IsEmpty()) << "no MG_AdController: no events";
    EXPECT_TRUE(logs.Has("MG_MenuHandler: the loading panel has no LoadingController."));

    // With no controller to wait for, the game scene must be active after a single frame instead
    // of after 1.5 s.
    h.LoadGameplay();
    Frames(1);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

}  // namespace

namespace {

TEST_F(MG_MenuHandlerTest, APortraitScreenIsCoveredByTheTurnYourDeviceScreen) {
    auto& panel = Obj("turnDevicePanel");
    GameObject::Create("guard").AddComponent<game::TurnDeviceGuard>().turnDevicePanel = &panel;
    const struct {
        int w, h;
        // Portrait and landscape sizes alternate, so the guard has to hide the panel again as well
        // as show it. 1024x768 is wider than it is tall and stays uncovered.
        bool covered;
    } cases[] = {
        {1920, 1080, false}, {1080, 2400, true}, {1024, 768, false}, {720, 1280, true}, {2520, 1080, false}};
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        Frames(1);
        EXPECT_EQ(panel.activeSelf(), c.covered) << c.w << "x" << c.h;
    }
    // The screen size is static state, so the landscape size is put back for tests that run later.
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
