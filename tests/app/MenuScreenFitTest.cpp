// Every word and button of the menus stays on screen at the landscape
// aspects a phone or a window has, 4:3 to 21:9. A wide phone scales the
// canvas up and once pushed the panel titles past the top edge.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

class MenuScreenFitTest : public testsupport::PrefsFixture {
protected:
    void TearDown() override { Screen::SetSize(1920, 1080); }
};

TEST_F(MenuScreenFitTest, EveryLabelAndButtonOfEveryPanelIsOnScreen) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1440, 1080}, std::pair{2400, 1080}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetSize(w, h);
        Runtime rt;
        SceneManager::SetBuildList(scenes::BuildList());
        rt.LoadSceneNow(1);
        rt.RunFrames(2);
        const Rect screen{0, 0, float(w), float(h)};
        int checked = 0;
        // Hidden panels too: their rectangles are laid out all the same.
        auto check = [&](Component& c) {
            auto* canvas = c.gameObject().GetComponentInParent<Canvas>(true);
            auto* rect = c.gameObject().GetComponent<RectTransform>();
            if (!rect || !canvas || canvas->isWorldSpace() || canvas->gameObject().name == "AdSimulationView")
                return;
            auto* text = dynamic_cast<Text*>(&c);
            if (text && text->text.empty()) return;
            const Rect r = rect->screenRect();
            ++checked;
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                        r.yMax() <= screen.yMax() + 0.5f)
                << c.gameObject().name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        };
        for (Text* t : FindObjectsOfType<Text>(true)) check(*t);
        for (Button* b : FindObjectsOfType<Button>(true)) check(*b);
        EXPECT_GT(checked, 100) << "the menu's labels and buttons were found";
    }
}

}  // namespace
