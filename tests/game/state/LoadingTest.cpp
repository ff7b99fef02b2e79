/*
 * Tests the timed loaders that fill a bar and then load a scene or run an action. Each test starts
 * in the first of three empty scenes, sets up one loader and steps simulated time to just before
 * and just after a limit. The active scene's name shows whether a load took place, and the bar's
 * fill amount shows how far the loader got. Several loaders start their work on activation, so
 * their fields are set while the object is inactive.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/state/LoadSceneManager.h"
#include "game/state/LoadingBar.h"
#include "game/state/LoadingController.h"
#include "game/state/SplashScreenController.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class LoadingTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        // The position in this list is the build index: 0 is the splash, 1 the menu and 2 the
        // game, so 3 is the first one missing.
        SceneManager::SetBuildList(
            {{"Splash", [](Scene&) {}}, {"MainMenu", [](Scene&) {}}, {"GameScene", [](Scene&) {}}});
        rt.LoadSceneNow(0);
    }
    Image& Bar() { return GameObject::Create("bar").AddComponent<Image>(); }
    std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }
};

// With the default times the bar waits 2 seconds, fills for 3 and loads 0.1 seconds later. After
// 3.5 seconds the fill is (3.5 - 2) / 3 = 0.5; at 5.05 the splash is still there and at 5.15 the
// menu is.
TEST_F(LoadingTest, SplashWaitsFillsAndLoadsTheMenuAfterFivePointOneSeconds) {
    auto& splash = GameObject::Create("splash").AddComponent<game::SplashScreenController>();
    auto& bar = Bar();
    splash.loadingBar = &bar;
    RunFor(2.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.f);
    RunFor(1.5f);
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.03f);
    RunFor(1.55f);
    EXPECT_EQ(ActiveScene(), "Splash");
    RunFor(0.1f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
    EXPECT_TRUE(logs.Has("✅ Loading next scene..."));
}

TEST_F(LoadingTest, SplashWithoutDelayFillsInTheFirstFrame) {
    auto& splash = GameObject::Create("splash").AddComponent<game::SplashScreenController>();
    auto& bar = Bar();
    splash.loadingBar = &bar;
    splash.delayBeforeLoading = 0.f;
    Frames(1);
    // A zero delay must not cost a frame of its own, so the bar has moved after one step.
    EXPECT_GT(bar.fillAmount(), 0.f);
}

TEST_F(LoadingTest, SplashErrorsStayOnTheSplash) {
    struct Case {
        bool withBar;
        int index;
        std::string error;
    };
    const Case cases[] = {
        {false, 1, "SplashScreenController: the loadingBar reference is not assigned."},
        {true, 3, "❌ Scene index 3 not found in Build Settings."},
    };
    for (const auto& c : cases) {
        logs.Clear();
        // Reloading the splash scene clears away the previous case's objects.
        rt.LoadSceneNow(0);
        auto& splash = GameObject::Create("splash").AddComponent<game::SplashScreenController>();
        if (c.withBar) splash.loadingBar = &Bar();
        splash.sceneToLoadIndex = c.index;
        // Longer than the 5.1 seconds of a normal splash, so a load that wasn't stopped would have
        // happened.
        RunFor(6.f);
        EXPECT_EQ(ActiveScene(), "Splash");
        EXPECT_TRUE(logs.Has(LogLevel::Error, c.error)) << c.error;
    }
}

TEST_F(LoadingTest, LoadingControllerSkipsTheLoadWhenAskedAtTheEndOfTheFill) {
    auto& go = GameObject::Create("loading");
    go.SetActive(false);
    auto& lc = go.AddComponent<game::LoadingController>();
    lc.loadingBar = &Bar();
    lc.sceneNo = 2;
    lc.delayBeforeLoading = 0.f;
    lc.loadingDuration = 1.f;
    go.SetActive(true);
    EXPECT_EQ(game::LoadingController::instance.get(), &lc);
    RunFor(0.5f);
    // Set halfway through the fill, which works because the flag is read when the fill ends.
    lc.skipLoadScene = true;
    RunFor(1.f);
    EXPECT_EQ(ActiveScene(), "Splash");
    EXPECT_GT(lc.loadingBar->fillAmount(), 0.9f);

    // Showing the panel again restarts the fill; this time the load goes ahead.
    go.SetActive(false);
    lc.skipLoadScene = false;
    go.SetActive(true);
    // Checked before another frame runs: activation itself puts the bar back.
    EXPECT_LT(lc.loadingBar->fillAmount(), 0.05f) << "back to (about) empty";
    RunFor(1.1f);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(LoadingTest, FirstTimeIsWrittenOnlyBySplashControllersThatStayTenSeconds) {
    struct Case {
        bool splash;
        float stay;
        bool written;
    };
    // One case on each side of the ten-second limit, and one that stays long enough but isn't a
    // splash.
    const Case cases[] = {{true, 10.1f, true}, {true, 9.5f, false}, {false, 10.1f, false}};
    for (const auto& c : cases) {
        Prefs::DeleteAll();
        rt.LoadSceneNow(0);
        auto& lc = GameObject::Create("loading").AddComponent<game::LoadingController>();
        lc.splash = c.splash;
        // Keeps the controller's own load from ending its scene, and with it the timer, before the
        // ten seconds are up.
        lc.skipLoadScene = true;
        lc.loadingBar = &Bar();
        RunFor(c.stay);
        rt.LoadSceneNow(1);  // leaving ends its routines
        // In the second case this brings the time to 10.5 seconds, so a routine that outlived its
        // scene would still write the key.
        RunFor(1.f);
        EXPECT_EQ(Prefs::HasKey("FirstTime"), c.written) << c.splash << " " << c.stay;
    }
}

TEST_F(LoadingTest, LoadingBarRestartsAndCompletesOnce) {
    auto& go = GameObject::Create("bar");
    auto& bar = go.AddComponent<Image>();
    go.SetActive(false);
    auto& lb = go.AddComponent<game::LoadingBar>();
    lb.fillImage = &bar;
    lb.loadingTime = 1.f;
    int completions = 0;
    lb.SetLoadingCompleteAction([&] { ++completions; });
    go.SetActive(true);
    RunFor(0.5f);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_LT(bar.fillAmount(), 0.05f);
    RunFor(0.6f);
    // 1.1 seconds have passed since the first start but only 0.6 since the restart, so the fill
    // isn't done.
    EXPECT_EQ(completions, 0) << "the restart began a full second again";
    RunFor(0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.f);
    go.SetActive(false);
    go.SetActive(true);
    RunFor(1.2f);
    EXPECT_EQ(completions, 1) << "the action is cleared after it ran";

    // An action that sets another one while it runs: the bar clears after
    // running, so the one set inside never runs on a later fill.
    int rearmed = 0;
    lb.SetLoadingCompleteAction([&] { lb.SetLoadingCompleteAction([&] { ++rearmed; }); });
    go.SetActive(false);
    go.SetActive(true);
    // The first fill runs the outer action, which sets the inner one; the second fill below finds
    // nothing to run.
    RunFor(1.2f);
    go.SetActive(false);
    go.SetActive(true);
    RunFor(1.2f);
    EXPECT_EQ(rearmed, 0);
    EXPECT_FALSE(lb.OnLoadingComplete);
}

// Set starts a new list and Add appends to it. The bar has no fill image here and still completes
// on time.
TEST_F(LoadingTest, LoadingBarAddedActionsRunTogetherInOrderAndSetReplacesThem) {
    auto& go = GameObject::Create("bar");
    go.SetActive(false);
    auto& bar = go.AddComponent<game::LoadingBar>();
    bar.loadingTime = 1.f;
    std::vector<int> ran;
    bar.SetLoadingCompleteAction([&] { ran.push_back(0); });
    bar.AddLoadingCompleteAction([&] { ran.push_back(1); });
    bar.AddLoadingCompleteAction([&] { ran.push_back(2); });
    go.SetActive(true);
    RunFor(1.1f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));

    ran.clear();
    bar.AddLoadingCompleteAction([&] { ran.push_back(1); });
    // Set comes after Add, so the added action is dropped and only 9 is recorded.
    bar.SetLoadingCompleteAction([&] { ran.push_back(9); });
    go.SetActive(false);
    go.SetActive(true);
    RunFor(1.1f);
    EXPECT_EQ(ran, (std::vector<int>{9}));
}

TEST_F(LoadingTest, TimedLoaderLoadsByNameAfterItsDelay) {
    auto& l = GameObject::Create("loader").AddComponent<game::LoadSceneManager>();
    l.delay = 1.f;
    RunFor(0.9f);
    EXPECT_EQ(ActiveScene(), "Splash");
    RunFor(0.2f);
    EXPECT_EQ(ActiveScene(), "MainMenu");
}

}  // namespace
