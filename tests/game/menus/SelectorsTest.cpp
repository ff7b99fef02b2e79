/*
 * Checks the choices that lead into the game: mode, chapter and monkey. SelectorsTest supplies the
 * panel switcher and the ad objects, and CarouselTest adds a carousel with its arrows and buttons.
 * A press stores its choice in Prefs, may send events and ask for an ad, and moves to another
 * panel, so tests look at Prefs, the journal and the panel list together. Selectors are built
 * first and get a frame to set up their buttons before anything is clicked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/ads/MG_AdController.h"
#include "game/menus/MG_MenuHandler.h"
#include "game/menus/ModeSelector.h"
#include "game/menus/MonkeyCarouselSelector.h"
#include "game/state/LoadingController.h"
#include "support/AdsSupport.h"

namespace {

using adstest::FakeAdController;
using adstest::FakeAnalytics;
using engine::Button;
using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using game::MG_MenuHandler;
using game::MonkeyCarouselSelector;
using menustest::journal;
using testing::ElementsAre;
using testing::IsEmpty;

class SelectorsTest : public menustest::MenusFixture {
protected:
    // Builds the panel switcher with 17 panels, of which the tests look at 1 (loading), 7
    // (chapters) and 8 (weather).
    MG_MenuHandler& Handler() {
        auto& h = GameObject::Create("MG_MenuHandler").AddComponent<MG_MenuHandler>();
        h.mainMenuPanels = List("mainMenuPanels", 17);
        auto& lc = h.mainMenuPanels[1]->AddComponent<game::LoadingController>();
        // Index into the fixture's build list, counted from zero: Splash, MainMenu, GameScene.
        lc.sceneNo = 2;
        lc.delayBeforeLoading = 0.f;
        lc.loadingDuration = 1.f;
        // List creates its entries active, so all but panel 0 are switched off. A panel found
        // active later was opened by the code under test.
        for (size_t i = 1; i < 17; ++i) h.mainMenuPanels[i]->SetActive(false);
        return h;
    }
    // Places the game's own MG_AdController on top of the faked controller and analytics, so the
    // journal shows what its calls turn into.
    void WithAds(bool interstitialReady = true) {
        Add<FakeAdController>("AdController").interstitialAvailable = interstitialReady;
        Add<FakeAnalytics>("ZuAnalysisManager");
        Add<game::MG_AdController>("MG_AdController");
    }
    static Button& Btn(const std::string& name) { return Obj(name, true).AddComponent<Button>(); }
    static bool Interactable(const Ref<Button>& b) { return b->interactable; }
};

TEST_F(SelectorsTest, OnlyUnlockedModesCanBePressedAndAPressSavesAndMovesToTheChapters) {
    Add<FakeAnalytics>("ZuAnalysisManager");
    auto& h = Handler();
    auto& modes = GameObject::Create("ModeSelector").AddComponent<game::ModeSelector>();
    for (int i = 0; i < 3; ++i) modes.modeButtons.emplace_back(&Btn("mode" + std::to_string(i)));
    Frames(1);
    EXPECT_TRUE(Interactable(modes.modeButtons[0]));
    EXPECT_FALSE(Interactable(modes.modeButtons[1]));
    EXPECT_FALSE(Interactable(modes.modeButtons[2]));
    // Click reports false on a button that is not interactable, and the missing key shows that its
    // handler did not run.
    EXPECT_FALSE(modes.modeButtons[1]->Click());
    EXPECT_FALSE(Prefs::HasKey("SelectedMode"));

    EXPECT_TRUE(modes.modeButtons[0]->Click());
    EXPECT_EQ(Prefs::GetInt("SelectedMode", -1), 0);
    // The event counts modes from one while the stored value counts from zero, so mode 0 is sent
    // as Mode_1.
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Mode_1_Selected)"));
    RunFor(0.6f);
    EXPECT_TRUE(h.mainMenuPanels[7]->activeSelf()) << "the chapter panel";

    // A later unlock opens the buttons up to it.
    Prefs::SetInt("UnlockedMode", 1);
    auto& more = GameObject::Create("ModeSelector2").AddComponent<game::ModeSelector>();
    for (int i = 0; i < 3; ++i) more.modeButtons.emplace_back(&Btn("more" + std::to_string(i)));
    Frames(1);
    EXPECT_TRUE(Interactable(more.modeButtons[1]));
    EXPECT_FALSE(Interactable(more.modeButtons[2]));
}

TEST_F(SelectorsTest, ChapterButtonsStoreDayOrNightAndMoveToTheWeather) {
    WithAds();
    auto& h = Handler();
    auto& modes = GameObject::Create("ModeSelector").AddComponent<game::ModeSelector>();
    Frames(1);
    struct Case {
        int mode;
        const char* stored;
        std::vector<std::string> asked;  // after the weather step's own event and interstitial
    };
    const Case cases[] = {
        {0,
         "Day",
         {"CustomEvent(Day_Mode_Chapter_1_Selected)",
          "ShowAd(INTERSTITIAL,Day_Mode_Chapter_1_Selected,none)"}},
        {1,
         "Night",
         {"CustomEvent(Night_Mode_Chapter_1_Selected)",
          "ShowAd(INTERSTITIAL,Night_Mode_Chapter_1_Selected,none)"}},
        {2, "", {}},  // no name to send: nothing sent, nothing shown, the empty text stored
    };
    for (const auto& c : cases) {
        // The marker makes a missing write visible; without it, the value stored by the previous
        // round would still be there.
        Prefs::SetString("LastSelectedMode", "unset");
        journal.clear();
        modes.ChapterBtnClick(c.mode);
        EXPECT_EQ(Prefs::GetString("LastSelectedMode", "?"), c.stored);
        // The move to the weather panel reports first and the chapter's own entries follow, so
        // modes 0 and 1 expect four entries and mode 2 just these two.
        std::vector<std::string> want{"CustomEvent(Weather_Selection_Next_Btn_Clk)",
                                      "ShowAd(INTERSTITIAL,Weather_Selection_Next_Btn_Clk,none)"};
        want.insert(want.end(), c.asked.begin(), c.asked.end());
        EXPECT_EQ(journal, want) << c.mode;
        RunFor(0.6f);
        EXPECT_TRUE(h.mainMenuPanels[8]->activeSelf());
    }

    // Without the panel switcher the chapter buttons do nothing at all.
    engine::Destroy(h.gameObject());
    Frames(1);
    Prefs::DeleteKey("LastSelectedMode");
    modes.ChapterBtnClick(1);
    EXPECT_FALSE(Prefs::HasKey("LastSelectedMode"));
}

class CarouselTest : public SelectorsTest {
protected:
    // Everything is created active, so whatever a View reports as hidden was hidden by the
    // carousel.
    MonkeyCarouselSelector& Carousel(int n = 4) {
        auto& c = GameObject::Create("MonkeyCarouselSelector").AddComponent<MonkeyCarouselSelector>();
        for (int i = 0; i < n; ++i) {
            const auto s = std::to_string(i);
            c.monkeys.push_back({&Obj("parent" + s, true), &Obj("model" + s, true), &Obj("locked" + s, true),
                                 &Btn("unlock" + s), &Btn("select" + s)});
        }
        c.leftBtn = &Btn("left");
        c.rightBtn = &Btn("right");
        return c;
    }
    // What the player sees of one monkey, comparable in a single check. A locked one on show is
    // {true, true, true, false}, an unlocked one {true, false, false, true}, and one off screen is
    // false throughout.
    struct View {
        bool model, lock, unlock, select;
        bool operator==(const View&) const = default;
    };
    static View Of(const MonkeyCarouselSelector::Monkey& m) {
        return {m.model->activeSelf(), m.lockedUI->activeSelf(), m.unlockButton->gameObject().activeSelf(),
                m.selectButton->gameObject().activeSelf()};
    }
};

TEST_F(CarouselTest, ArrowsStopAtBothEndsAndOnlyTheMonkeyOnShowIsDrawn) {
    auto& c = Carousel();
    Frames(1);
    EXPECT_EQ(Of(c.monkeys[0]), (View{true, false, false, true})) << "monkey 0 never shows the lock";
    EXPECT_EQ(Of(c.monkeys[1]), (View{false, false, false, false}));
    EXPECT_FALSE(c.leftBtn->interactable);
    EXPECT_TRUE(c.rightBtn->interactable);

    // Three clicks go from 0 to 3, the last of four monkeys; the other two must have no effect.
    for (int i = 0; i < 5; ++i) c.rightBtn->Click();
    EXPECT_EQ(c.currentIndex(), 3) << "no wrap past the last monkey";
    EXPECT_FALSE(c.rightBtn->interactable);
    EXPECT_TRUE(c.leftBtn->interactable);
    EXPECT_EQ(Of(c.monkeys[3]), (View{true, true, true, false}));
    EXPECT_FALSE(c.monkeys[0].parent->activeSelf());

    // Both branches are cast to void so that the conditional has one type. After three clicks the
    // left arrow is disabled and the remaining rounds do nothing.
    for (int i = 0; i < 5; ++i) c.leftBtn->interactable ? void(c.leftBtn->Click()) : void();
    EXPECT_EQ(c.currentIndex(), 0) << "no wrap before the first";
}

TEST_F(CarouselTest, UnlockGoesThroughTheRewardedAdAndOnlyAWatchedOneUnlocks) {
    testsupport::ScopedAdSettings adSettings;
    // The game's real ad controller takes the place of the fake here, because the test needs an ad
    // that opens and is then closed with or without its reward.
    testsupport::StartAdController();
    Add<FakeAnalytics>("ZuAnalysisManager");
    Add<game::MG_AdController>("MG_AdController");
    auto& c = Carousel();
    Frames(1);
    for (int i = 0; i < 3; ++i) c.rightBtn->Click();
    journal.clear();
    c.monkeys[3].unlockButton->Click();
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    // An ad closed early must leave no trace: no stored key, no event, and the lock and unlock
    // button still up.
    testsupport::CloseFullScreenAd(false);  // before its reward
    EXPECT_FALSE(Prefs::HasKey("MonkeyUnlocked_3"));
    EXPECT_EQ(Of(c.monkeys[3]), (View{true, true, true, false}));
    EXPECT_THAT(journal, IsEmpty());

    RunFor(2.5f);  // the next rewarded ad may show
    c.monkeys[3].unlockButton->Click();
    Frames(2);
    ASSERT_EQ(testsupport::ShowingAd(), "REWARDED");
    RunFor(2.2f);
    EXPECT_FALSE(Prefs::HasKey("MonkeyUnlocked_3")) << "not while the ad is up";
    testsupport::CloseFullScreenAd(true);
    EXPECT_EQ(Prefs::GetInt("MonkeyUnlocked_3", 0), 1);
    EXPECT_EQ(Of(c.monkeys[3]), (View{true, false, false, true}));
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Monkey_3_Unlcoked)"));
    // Two attempts but one claim, so the ad that was closed early never reached the reward code.
    EXPECT_EQ(logs.Count("Claim reward for index: 3"), 1u);
}

// With no ad objects in the scene there is nothing to wait for: the key is stored and the select
// button usable within the click, before another frame runs.
TEST_F(CarouselTest, WithoutAControllerTheUnlockIsGrantedAtOnce) {
    auto& c = Carousel();
    Frames(1);
    c.rightBtn->Click();
    c.monkeys[1].unlockButton->Click();
    EXPECT_EQ(Prefs::GetInt("MonkeyUnlocked_1", 0), 1);
    EXPECT_TRUE(c.monkeys[1].selectButton->interactable);
    EXPECT_TRUE(logs.Has("Claim reward for index: 1"));
}

TEST_F(CarouselTest, SelectingSavesSendsBothEventsAsksTheInterstitialAndLoadsTheGame) {
    WithAds();
    auto& h = Handler();
    // Stored before the carousel is built, so monkey 2 comes up unlocked and offers its select
    // button.
    Prefs::SetInt("MonkeyUnlocked_2", 1);
    auto& c = Carousel();
    Frames(1);
    c.rightBtn->Click();
    c.rightBtn->Click();
    journal.clear();
    c.monkeys[2].selectButton->Click();
    EXPECT_EQ(Prefs::GetInt("SelectedMonkey", -1), 2);
    EXPECT_THAT(journal, ElementsAre("CustomEvent(Monkey_2_Selected)", "CustomEvent(Monkey_2_Select_Btn_Clk)",
                                     "ShowAd(INTERSTITIAL,Monkey_2_Select_Btn_Clk,none)"));
    EXPECT_TRUE(h.mainMenuPanels[1]->activeSelf());
    // Just past the loading panel's 0 s delay and 1 s duration, after which scene 2 of the build
    // list must be active.
    RunFor(1.1f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

}  // namespace
