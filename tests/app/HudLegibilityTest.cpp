// Words on the play screen stand over a moving world: the bright cabin walls,
// the sky, the apron. A label with no box of its own behind it can vanish
// against them (the objective bar's title once did, yellow on the pale cabin
// wall), so every label the player reads in play sits on a dark box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/BuildList.h"
#include "support/PrefsFixture.h"

using namespace engine;

namespace {

class HudLegibilityTest : public testsupport::PrefsFixture {
protected:
    void TearDown() override { Screen::SetSize(1920, 1080); }
};

// Where the glyphs of a label are drawn on screen: its preferred size placed in its rect by
// its alignment (a label's rect is often much wider than its words).
Rect InkRect(const Text& text) {
    const Rect r = text.gameObject().GetComponent<RectTransform>()->screenRect();
    const auto* rt = text.gameObject().GetComponent<RectTransform>();
    const float scale = rt->rect().width > 0.f ? r.width / rt->rect().width : 1.f;
    const float w = std::min(r.width, text.preferredWidth() * scale);
    const float h = std::min(r.height, text.preferredHeight() * scale);
    const int a = static_cast<int>(text.alignment);
    const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.center().x - w * 0.5f : r.xMax() - w;
    const float y = a / 3 == 0 ? r.yMax() - h : a / 3 == 1 ? r.center().y - h * 0.5f : r.y;
    return {x, y, w, h};
}

// A box under the words: an image the label hangs from (a backdrop behind the whole
// screen does not count) that covers the ink and lets at most a little through.
bool OnABox(const Text& text, const Rect& ink, float minAlpha) {
    const glm::vec2 probes[] = {ink.center(), {ink.x + ink.width * 0.1f, ink.center().y},
                                {ink.xMax() - ink.width * 0.1f, ink.center().y}};
    for (Transform* t = text.transform().parent(); t; t = t->parent()) {
        const Image* img = t->gameObject().GetComponent<Image>();
        if (!img || !img->enabled() || img->color.a < minAlpha) continue;
        const Rect box = t->gameObject().GetComponent<RectTransform>()->screenRect();
        if (std::all_of(std::begin(probes), std::end(probes), [&](glm::vec2 p) { return box.Contains(p); }))
            return true;
    }
    return false;
}

// Every label on screen now, each on a box.
void ExpectEveryLabelOnABox(float minAlpha) {
    int checked = 0;
    for (Text* text : FindObjectsOfType<Text>(false)) {
        if (!text->gameObject().activeInHierarchy() || !text->enabled() || text->text.empty()) continue;
        const Canvas* canvas = text->gameObject().GetComponentInParent<Canvas>(true);
        if (!canvas || canvas->isWorldSpace()) continue;  // signs in the world have their own boards
        const Rect ink = InkRect(*text);
        if (ink.width <= 0.f || ink.height <= 0.f) continue;
        ++checked;
        EXPECT_TRUE(OnABox(*text, ink, minAlpha)) << text->gameObject().name << " \"" << text->text << "\"";
    }
    EXPECT_GT(checked, 3) << "the screen's labels were found";
}

// Each mission stage's play screen (the fresh game's security check first), at the
// smallest window and a wide phone.
TEST_F(HudLegibilityTest, EveryLabelOnThePlayScreenSitsOnABox) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}})
        for (int mission : {-1, 0, 1, 2, 3, 4}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " mission " + std::to_string(mission));
            Screen::SetSize(w, h);
            Prefs::DeleteAll();
            Prefs::SetInt("IsFirstInstall", 1);
            if (mission >= 0) {
                Prefs::SetInt("Mission", mission);
                Prefs::SetInt("Level", 1);
            }
            Runtime rt;
            SceneManager::SetBuildList(scenes::BuildList());
            rt.LoadSceneNow(2);
            rt.RunFrames(2);
            // The objective bar is shown by each mission as it starts; show it here in any case.
            if (GameObject* bar = rt.FindByPath("**/objectiveBarUi")) bar->SetActive(true);
            rt.RunFrames(1);
            ExpectEveryLabelOnABox(0.75f);
        }
}

// The menus' panels stand over drifting clouds: a box that lets some of them through shows
// them as grey smudges behind its words (the titles' ribbons did, at 0.85). The first
// launch's panels one after another, then the main menu.
TEST_F(HudLegibilityTest, NoCloudShowsThroughAMenuBox) {
    Audio::SetDefaultOutput(AudioOutput::Silent);
    Screen::SetSize(1280, 720);
    Runtime rt;
    SceneManager::SetBuildList(scenes::BuildList());
    rt.LoadSceneNow(1);
    rt.RunFrames(2);
    std::vector<Rect> clouds;
    for (int i = 0; GameObject* cloud = rt.FindByPath("**/cloud" + std::to_string(i)); ++i)
        clouds.push_back(cloud->GetComponent<RectTransform>()->screenRect());
    ASSERT_GT(clouds.size(), 2u);
    const Rect screen{0.f, 0.f, 1280.f, 720.f};
    for (const char* panel : {"avatarSelectionPanel", "flagSelectionPanel", "playerInfoSelectionPanel",
                              "mainMenuSelectionPanel"}) {
        SCOPED_TRACE(panel);
        GameObject* shown = nullptr;
        for (const char* name : {"avatarSelectionPanel", "flagSelectionPanel", "playerInfoSelectionPanel",
                                 "mainMenuSelectionPanel"}) {
            GameObject* p = rt.FindByPath(std::string("**/") + name);
            ASSERT_NE(p, nullptr);
            p->SetActive(p->name == panel);
            if (p->name == panel) shown = p;
        }
        rt.RunFrames(1);
        int boxes = 0;
        for (Image* img : shown->GetComponentsInChildren<Image>(false)) {
            if (img->color.a <= 0.f) continue;  // bare hit areas
            const Rect r = img->gameObject().GetComponent<RectTransform>()->screenRect();
            if (r.Intersect(screen).width >= screen.width * 0.9f) continue;  // a full-screen shade
            if (!std::any_of(clouds.begin(), clouds.end(), [&](const Rect& c) { return c.Overlaps(r); })) continue;
            ++boxes;
            EXPECT_GE(img->color.a, 1.f) << img->gameObject().name;
        }
        EXPECT_GT(boxes, 0) << "boxes over the clouds were found";
    }
}

}  // namespace
