// A notch on the left or on the right (--safe-area): every interface
// element of the menu and the gameplay scene that is on screen stays inside
// the safe area, and the cut-out itself is blacked out above everything.
#include <gtest/gtest.h>

#include "app/SafeAreaInsets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

class SafeAreaInsetsTest : public testsupport::PrefsFixture {
protected:
    SafeAreaInsetsTest() {
        Audio::SetDefaultOutput(AudioOutput::Silent);
        Screen::SetSize(1920, 1080);
        SceneManager::SetBuildList(scenes::BuildList());
    }
    ~SafeAreaInsetsTest() override {
        Screen::SetSize(1920, 1080);
        Screen::SetSafeArea({0, 0, 1920, 1080});
    }
    Runtime rt;
};

// What lies outside the safe area, among the elements a player can see.
std::vector<std::string> OutsideTheSafeArea() {
    const SafeArea s = Screen::safeArea();
    std::vector<std::string> out;
    for (Graphic* g : FindObjectsOfType<Graphic>()) {
        Canvas* canvas = g->gameObject().GetComponentInParent<Canvas>();
        if (!canvas || canvas->isWorldSpace() || !canvas->fitSafeArea) continue;
        if (g->color.a <= 0.f) continue;
        const auto* r = g->gameObject().GetComponent<RectTransform>();
        if (!r) continue;
        const Rect rect = r->screenRect();
        // Parked off screen (slid away, waiting to slide in): not seen.
        if (rect.x >= 1920 || rect.y >= 1080 || rect.x + rect.width <= 0 || rect.y + rect.height <= 0) continue;
        constexpr float kSlack = 1.f;
        // Backdrops spanning the whole width or height (sky art, the video)
        // may run under the cut-out, as on a phone; nothing to read is there.
        if (rect.width >= s.width - kSlack || rect.height >= s.height - kSlack) continue;
        if (rect.x < s.x - kSlack || rect.y < s.y - kSlack || rect.x + rect.width > s.x + s.width + kSlack ||
            rect.y + rect.height > s.y + s.height + kSlack)
            out.push_back(g->gameObject().name);
    }
    return out;
}

TEST_F(SafeAreaInsetsTest, NotchLeftOrRightKeepsTheInterfaceInside) {
    const struct {
        const char* what;
        app::Insets insets;
    } notches[] = {{"notch on the left", {120, 0, 0, 30}}, {"notch on the right", {0, 0, 120, 30}}};
    for (const auto& n : notches) {
        SCOPED_TRACE(n.what);
        app::SafeAreaInsets::Install(n.insets);
        rt.LoadSceneNow(1);
        rt.RunFrames(5);
        const SafeArea s = Screen::safeArea();
        EXPECT_EQ(s.x, float(n.insets.left));
        EXPECT_EQ(s.y, 30.f);
        EXPECT_EQ(s.width, 1800.f);
        EXPECT_EQ(s.height, 1050.f);
        EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "menu";
        rt.LoadSceneNow(2);
        rt.RunFrames(60);
        EXPECT_EQ(OutsideTheSafeArea(), std::vector<std::string>{}) << "gameplay";
        for (auto* i : FindObjectsOfType<app::SafeAreaInsets>()) Destroy(&i->gameObject());
        if (auto* bars = rt.FindByPath("safeAreaBars")) Destroy(bars);
        rt.RunFrames(1);
    }
}

}  // namespace
