// A done objective slides out to the right while it fades; the missions'
// countdown panels stand just right of the bar, and the leaving entry once
// passed under the angry passenger's meter.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/ObjectiveBarController.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

class ObjectiveSlideTest : public testsupport::PrefsFixture {
protected:
    void TearDown() override { Screen::SetSize(1920, 1080); }
};

// What the player sees of an element: its rectangle cut by every clipping parent.
Rect SeenRect(GameObject& go) {
    Rect seen = go.GetComponent<RectTransform>()->screenRect();
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<RectMask2D>())
            seen = seen.Intersect(t->gameObject().GetComponent<RectTransform>()->screenRect());
    return seen;
}

TEST_F(ObjectiveSlideTest, TheLeavingEntryNeverShowsOverTheCountdownPanels) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    // The angry passenger's meter, the turbulence countdown, the lost luggage timer.
    const std::pair<int, const char*> missions[] = {{2, "angryMeter"}, {3, "turbulanceBar"}, {4, "timerBar"}};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}})
        for (auto [mission, panelName] : missions) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + panelName);
            Screen::SetSize(w, h);
            Prefs::SetInt("Mission", mission);
            Prefs::SetInt("Level", 1);
            Runtime rt;
            SceneManager::SetBuildList(scenes::BuildList());
            rt.LoadSceneNow(2);
            rt.RunFrames(2);
            GameObject* panel = rt.FindByPath(std::string("**/") + panelName);
            GameObject* entry = rt.FindByPath("**/objectives0");
            auto& bar = game::ObjectiveBarController::instance;
            ASSERT_NE(panel, nullptr);
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(bar);
            panel->SetActive(true);
            rt.FindByPath("**/objectiveBarUi")->SetActive(true);
            bar->CompleteCurrentObjective();
            int sliding = 0;
            for (int frame = 0; frame < 90 && entry->activeInHierarchy(); ++frame) {
                rt.RunFrames(1);
                auto* fade = entry->GetComponent<CanvasGroup>();
                if (!entry->activeInHierarchy() || !fade || fade->alpha <= 0.01f) continue;
                const Rect seen = SeenRect(*entry), meter = panel->GetComponent<RectTransform>()->screenRect();
                if (fade->alpha < 0.99f) ++sliding;
                EXPECT_FALSE(seen.Overlaps(meter)) << "frame " << frame << ", entry seen at " << seen.x << "," << seen.y
                                                << " " << seen.width << "x" << seen.height;
            }
            EXPECT_GT(sliding, 5) << "the slide was watched";
        }
}

}  // namespace
