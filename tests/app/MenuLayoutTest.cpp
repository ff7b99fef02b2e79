#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

// The standard banner (50 points at the simulated density of 2) sits along the foot of
// the screen in the menus; a button under it cannot be pressed.
class MenuLayoutTest : public testsupport::PrefsFixture {};

TEST_F(MenuLayoutTest, NoMenuButtonLiesUnderTheBannerStrip) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    Screen::SetSize(1280, 720);  // the smallest window: the strip is tallest on the canvas
    Runtime rt;
    SceneManager::SetBuildList(scenes::BuildList());
    rt.LoadSceneNow(1);
    rt.RunFrames(2);
    constexpr float kBannerHeight = 50.f * 2.f;
    int checked = 0;
    for (Button* b : FindObjectsOfType<Button>(true)) {
        auto* rect = b->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        ++checked;
        EXPECT_GE(rect->screenRect().yMin(), kBannerHeight) << b->gameObject().name;
    }
    EXPECT_GT(checked, 20) << "the menu's buttons were found";
    Screen::SetSize(1920, 1080);
}

}  // namespace
