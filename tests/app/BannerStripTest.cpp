#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

// The standard banner (320x50 points at the simulated density of 2) sits at the foot of the
// screen, centred, in the menus and in play; a button under it cannot be pressed.
class BannerStripTest : public testsupport::PrefsFixture {
protected:
    void TearDown() override { Screen::SetSize(1920, 1080); }

    // The gameplay scene at each screen shape; check(w, h, rectOf) reads where its
    // interface elements landed on screen.
    template <typename Check>
    void AtEachShape(std::initializer_list<std::pair<int, int>> shapes, Check&& check) {
        Audio::SetDefaultOutput(AudioOutput::Silent);
        Prefs::SetInt("IsFirstInstall", 1);
        for (auto [w, h] : shapes) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            Screen::SetSize(w, h);
            Runtime rt;
            SceneManager::SetBuildList(scenes::BuildList());
            rt.LoadSceneNow(2);
            rt.RunFrames(2);
            auto rectOf = [&](const char* name) {
                GameObject* go = rt.FindByPath(std::string("**/") + name);
                EXPECT_NE(go, nullptr) << name;
                return go ? go->GetComponent<RectTransform>()->screenRect() : Rect{};
            };
            check(w, h, rectOf);
        }
    }
};

TEST_F(BannerStripTest, NoButtonLiesUnderTheBanner) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    Screen::SetSize(1280, 720);  // the smallest window: the strip is tallest on the canvas
    Prefs::SetInt("IsFirstInstall", 1);
    constexpr float kDensity = 2.f, kBannerW = 320.f * kDensity, kBannerH = 50.f * kDensity;
    const float left = (1280.f - kBannerW) * 0.5f, right = left + kBannerW;
    for (int scene : {1, 2}) {
        SCOPED_TRACE(scene == 1 ? "menus" : "gameplay");
        Runtime rt;
        SceneManager::SetBuildList(scenes::BuildList());
        rt.LoadSceneNow(scene);
        rt.RunFrames(2);
        int checked = 0;
        for (Button* b : FindObjectsOfType<Button>(true)) {
            auto* rect = b->gameObject().GetComponent<RectTransform>();
            auto* canvas = b->gameObject().GetComponentInParent<Canvas>(true);
            if (!rect || !canvas || canvas->isWorldSpace()) continue;  // signs in the world move with it
            const Rect r = rect->screenRect();
            if (r.xMax() <= left || r.xMin() >= right) continue;  // beside the banner
            ++checked;
            EXPECT_GE(r.yMin(), kBannerH) << b->gameObject().name;
        }
        EXPECT_GT(checked, 5) << "the scene's buttons were found";
    }
}

// The pause box shares the screen with the task keys above it and the objectives strip
// below it; on a wide phone the canvas scales up and the three must still not touch. The
// guide's line at the right edge stays under the top buttons and clear of the tool panel
// beside it: on a wide phone the canvas is shorter and its first line once ran under TOOLS.
TEST_F(BannerStripTest, ThePauseBoxKeysStripAndGuidesLineDoNotOverlapOnWideScreens) {
    AtEachShape({{1280, 720}, {1440, 1080}, {2400, 1080}, {2520, 1080}, {1920, 1080}}, [](int w, int h,
                                                                                          auto rectOf) {
        const Rect keys = rectOf("objectiveRow"), box = rectOf("pausePanelBox"),
                   strip = rectOf("objectiveStrip");
        EXPECT_GT(keys.yMin(), box.yMax()) << "the keys sit above the box";
        EXPECT_GT(box.yMin(), strip.yMax()) << "the strip sits below the box";
        EXPECT_LE(keys.yMax(), float(h));

        const Rect guide = rectOf("elsaBox");
        EXPECT_GE(guide.yMin(), 0.f);
        EXPECT_LE(guide.yMax(), float(h));
        EXPECT_LE(guide.xMax(), float(w));
        for (const char* other : {"pauseBtn", "toolBtn", "panels5", "prankTools", "taskBox"}) {
            const Rect r = rectOf(other);
            EXPECT_FALSE(r.Overlaps(guide)) << other << " at " << r.x << "," << r.y << " " << r.width << "x"
                                            << r.height << ", the guide's line at " << guide.x << ","
                                            << guide.y << " " << guide.width << "x" << guide.height;
        }
    });
}

// The left thumb's column in the sandbox: the banana hits counter, the RUN button and
// the stick stay apart on every phone shape (the counter once sat over RUN on a wide phone).
TEST_F(BannerStripTest, TheBananaCounterRunButtonAndStickDoNotOverlap) {
    AtEachShape({{1280, 720}, {2048, 1536}, {1600, 720}, {2340, 1080}, {2400, 1080}, {2520, 1080}},
                [](int, int h, auto rectOf) {
                    const Rect counter = rectOf("hitBar"), run = rectOf("runBtn"),
                               stick = rectOf("moveJoystickRing");
                    EXPECT_FALSE(counter.Overlaps(run)) << "counter " << counter.y << ".." << counter.yMax()
                                                        << ", RUN " << run.y << ".." << run.yMax();
                    EXPECT_FALSE(counter.Overlaps(stick));
                    EXPECT_FALSE(run.Overlaps(stick));
                    EXPECT_LE(counter.yMax(), float(h));
                });
}

// The pee and pop buttons stand side by side, each with its count and its AD mark: one
// button's marks never cover the other's (pop's AD once hid pee's count).
TEST_F(BannerStripTest, ThePeeAndPopButtonsMarksStayOnTheirOwnButtons) {
    AtEachShape({{1600, 720}, {2400, 1080}}, [](int, int, auto rectOf) {
        for (const char* pee : {"peeButton", "peeBadge", "peeWatchVideoIcon"})
            for (const char* pop : {"popThrowButton", "popBadge", "popWatchVideoIcon"})
                EXPECT_FALSE(rectOf(pee).Overlaps(rectOf(pop))) << pee << " and " << pop;
    });
}

// The message bar (a mission's, also up in the sandbox's security corner) and the tool
// panel's prank grid share the screen's upper right when TOOLS is open.
TEST_F(BannerStripTest, TheMessageBarStaysClearOfThePrankGrid) {
    AtEachShape(
        {{1280, 720}, {2048, 1536}, {1600, 720}, {2340, 1080}, {2400, 1080}, {2520, 1080}},
        [](int, int, auto rectOf) {
            const Rect bar = rectOf("msgBarUi"), grid = rectOf("prankTools"), tools = rectOf("panels5");
            EXPECT_FALSE(bar.Overlaps(grid)) << "bar from " << bar.yMin() << ", grid up to " << grid.yMax();
            EXPECT_FALSE(bar.Overlaps(tools))
                << "bar from " << bar.yMin() << ", tools up to " << tools.yMax();
        });
}

}  // namespace
