// The kept interface layout: after every kind of change the walk (and so
// drawing and hit tests) must read what a layout from nothing gives, and a
// frame without changes must lay nothing out.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace engine;
using uitest::UiTest;

namespace {

// What the walk hands out, in a form two walks can be compared by.
std::string Describe() {
    // Canvases and nodes are written in walk order, so a change of order alone changes the text.
    // The walk brings the layout up to date where needed, and such work shows in the interface
    // counters, so callers must mind when they read those.
    std::ostringstream out;
    for (Canvas* c : ActiveRootCanvases()) {
        out << "canvas " << c->gameObject().name << "\n";
        WalkCanvas(*c, [&](const UiNode& n) {
            out << "  " << n.object->name << " rect " << n.localRect.x << "," << n.localRect.y << " "
                << n.localRect.width << "x" << n.localRect.height << " at";
            // Column 3 of a glm matrix is the translation. The scale entries below also show
            // rotation: for a plain turn of 30 degrees, [0][0] is about 0.866 and [1][0] is -0.5.
            for (int i = 0; i < 4; ++i) out << " " << n.toCanvas[3][i];
            out << " scale " << n.toCanvas[0][0] << "," << n.toCanvas[1][1] << "," << n.toCanvas[1][0];
            // The transform's own world position is written beside the walk's matrix, so a layout
            // that updates one but not the other shows up in the comparison.
            const glm::vec3 p = n.object->transform().position();
            out << " world " << p.x << "," << p.y;
            out << " alpha " << n.alpha << (n.graphic ? " drawn" : "") << (n.blocksRaycasts ? "" : " passes")
                << (n.groupsInteractable ? "" : " locked");
            if (n.clipped) out << " clip " << n.clip.x << "," << n.clip.y << " " << n.clip.width << "x" << n.clip.height;
            out << "\n";
        });
    }
    // The front-most element on a coarse grid of the screen.
    for (float y = 20; y < 1080; y += 40) {
        // The points are the middles of 40-pixel cells, 27 rows of 48. They stay the same when a
        // case shrinks the screen, so texts taken before and after remain comparable.
        out << "hits";
        for (float x = 20; x < 1920; x += 40) {
            const auto hits = EventSystem::Raycast({x, y});
            out << " " << (hits.empty() ? "-" : hits[0].gameObject->name);
        }
        out << "\n";
    }
    return out.str();
}

// Handles to the parts that the cases change. The pointers own nothing, so a Menu must not be used
// once ClearScene has destroyed its objects.
struct Menu {
    Canvas* menu = nullptr;
    Canvas* popup = nullptr;
    GameObject* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
    Text* title = nullptr;
    std::vector<GameObject*> rows;
    ScrollRect* scroll = nullptr;
    GameObject* badge = nullptr;
    CanvasGroup* badgeGroup = nullptr;
};

class UiTreeTest : public UiTest {
protected:
    // A menu: a stretched panel holding a list (title text and rows stacked
    // by a group and fitted), a scroll view with masked content, a faded
    // badge, and a second canvas over part of it.
    Menu BuildMenu() {
        Menu m;
        MakeEventSystem();
        m.menu = &MakeCanvas("Menu");
        auto& panel = MakeElement("Panel", m.menu->transform(), {0, 0}, {0, 0});
        auto& pr = panel.GetOrAddComponent<RectTransform>();
        pr.Stretch();
        // Offsets are measured from the stretched corners, leaving a 40-pixel border: 1840x1000 on
        // a 1920x1080 canvas. Because the border is even, the panel's centre remains the canvas
        // centre.
        pr.SetOffsets({40, 40}, {-40, -40});
        panel.AddComponent<Image>();

        m.list = &MakeElement("List", panel.transform(), {-400, 300}, {600, 10});
        // With the pivot on the top edge, the list keeps its top in place and grows downwards when
        // the fitter changes its height. The height of 10 given above is only a starting value.
        m.list->GetOrAddComponent<RectTransform>().pivot = {0.5f, 1.f};
        m.group = &m.list->AddComponent<VerticalLayoutGroup>();
        m.group->spacing = 10;
        m.group->padding = {10, 10, 10, 10};
        // The group takes the children's heights from their preferred heights, which is why title
        // and rows can be created with size zero. Four rows of 80, four gaps of 10 and padding of
        // 10 at top and bottom make 380, plus the title's height.
        m.group->childControlHeight = true;
        m.list->AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
        m.title = &MakeElement("Title", m.list->transform(), {0, 0}, {0, 0}).AddComponent<Text>();
        m.title->text = "Missions";
        m.title->fontSize = 40;
        for (int i = 0; i < 4; ++i) {
            auto& b = MakeButton("Row" + std::to_string(i), m.list->transform(), {0, 0}, {0, 0}, nullptr);
            m.rows.push_back(&b.gameObject());
            b.gameObject().AddComponent<LayoutElement>().preferredHeight = 80;
        }

        auto& view = MakeElement("View", panel.transform(), {400, 0}, {500, 400});
        view.AddComponent<Image>();
        m.scroll = &view.AddComponent<ScrollRect>();
        auto& content = MakeElement("Content", view.transform(), {0, 0}, {0, 1200});
        auto& cr = content.GetOrAddComponent<RectTransform>();
        // Anchored along the view's top edge, the content takes its width from the view, 500, and
        // its own height of 1200. The view is 400 high, which leaves 800 to scroll, so the case
        // that scrolls by 500 stays within the range.
        cr.anchorMin = {0, 1};
        cr.anchorMax = {1, 1};
        cr.pivot = {0.5f, 1};
        // No RectMask2D is added here, yet the mask case fetches one from this object: it comes
        // with the ScrollRect.
        m.scroll->content = Ref<RectTransform>(&cr);
        m.scroll->horizontal = false;
        for (int i = 0; i < 6; ++i) {
            auto& item = MakeElement("Item" + std::to_string(i), content.transform(), {0, -100 - 200.f * float(i)},
                                     {400, 150});
            auto& ir = item.GetOrAddComponent<RectTransform>();
            // Item positions count down from the content's top edge. The last centre is at -1100
            // and its lower edge at -1175, just inside the 1200.
            ir.anchorMin = ir.anchorMax = {0.5f, 1};
            item.AddComponent<Image>();
        }

        m.badge = &MakeElement("Badge", panel.transform(), {0, -350}, {200, 100});
        m.badge->AddComponent<Image>();
        m.badgeGroup = &m.badge->AddComponent<CanvasGroup>();
        m.badgeGroup->alpha = 0.5f;

        // Order 5 puts the popup in front of the menu. Its box lies over the panel, so the case
        // that sets the order to -1 changes what the hit grid finds there.
        m.popup = &MakeCanvas("Popup", 5);
        MakeElement("PopupBox", m.popup->transform(), {-400, -300}, {300, 200}).AddComponent<Image>();
        return m;
    }

    // Empties the scene between cases that share one Runtime. A frame runs after the destroys so
    // that the next menu is built without the old one, and the screen is restored because some
    // cases resize it.
    void ClearScene() {
        for (GameObject* root : AllRootObjects()) Destroy(root);
        rt.RunFrames(1);
        Screen::SetSize(1920, 1080);
        Screen::SetSafeArea({0, 0, 1920, 1080});
    }
};

TEST_F(UiTreeTest, EveryKindOfChangeIsSeenAndASteadyFrameLaysNothingOut) {
    // One change and what it must cause. laysOut says whether the layout counter may move, shows
    // whether the described result must differ. They are separate: a new alpha shows without any
    // layout, while a moved canvas causes layout but ends up where it was.
    struct Case {
        const char* what;
        std::function<void(Menu&)> change;
        bool laysOut;  // false: only opacity, pointer flags, order or what is drawn change
        std::function<void(Menu&)> setUp = nullptr;  // before the steady frames
        bool shows = true;  // false: layout puts it back
    };
    auto rect = [](GameObject* g) { return g->GetComponent<RectTransform>(); };
    const Case cases[] = {
        {"anchoredPosition", [&](Menu& m) { rect(m.badge)->anchoredPosition = {100, -300}; }, true},
        {"sizeDelta", [&](Menu& m) { rect(m.badge)->sizeDelta = {400, 60}; }, true},
        {"anchors", [&](Menu& m) { rect(m.badge)->anchorMin = {0.2f, 0.2f}; }, true},
        {"pivot", [&](Menu& m) { rect(m.badge)->pivot = {0.f, 0.f}; }, true},
        {"scale", [](Menu& m) { m.badge->transform().localScale = glm::vec3(1.5f, 1.5f, 1.f); }, true},
        {"rotation", [](Menu& m) { m.badge->transform().SetLocalEulerAngles({0, 0, 30}); }, true},
        {"parent", [](Menu& m) { m.badge->transform().SetParent(&m.popup->transform(), false); }, true},
        {"sibling order", [](Menu& m) { m.rows[3]->transform().SetSiblingIndex(1); }, true},
        {"deactivated", [](Menu& m) { m.rows[1]->SetActive(false); }, true},
        {"activated", [](Menu& m) { m.rows[1]->SetActive(true); }, true,
         [](Menu& m) { m.rows[1]->SetActive(false); }},
        {"text grows",
         [](Menu& m) { m.title->text = "Missions for today: hide the bags, then close the lockers"; },
         true},
        {"font size", [](Menu& m) { m.title->fontSize = 80; }, true},
        {"a centred list grows", [](Menu& m) { m.title->fontSize = 80; }, true,
         [](Menu& m) { m.group->childAlignment = TextAnchor::MiddleCenter; }},
        {"a backdrop stretched over a list grows with it", [](Menu& m) { m.title->fontSize = 80; }, true,
         [this](Menu& m) {
             // Not placed by the list's group; its own group keeps a mark at its bottom.
             auto& backdrop = MakeElement("Backdrop", m.list->transform(), {0, 0}, {0, 0});
             // The backdrop's height follows the list's fitted height, and the mark's place
             // follows the backdrop's. A taller title therefore has to reach an element two levels
             // down, through a parent that the list's group does not place.
             backdrop.GetOrAddComponent<RectTransform>().Stretch();
             backdrop.AddComponent<LayoutElement>().ignoreLayout = true;
             backdrop.AddComponent<VerticalLayoutGroup>().childAlignment = TextAnchor::LowerLeft;
             MakeElement("Mark", backdrop.transform(), {0, 0}, {50, 50}).AddComponent<Image>();
         }},
        {"screen size",
         [](Menu&) {
             // Both 1280/1920 and 720/1080 are 2/3, so the proportions stay the same and only the
             // scale changes.
             Screen::SetSize(1280, 720);
             Screen::SetSafeArea({0, 0, 1280, 720});
         },
         true},
        {"safe area", [](Menu&) { Screen::SetSafeArea({120, 0, 1680, 1040}); }, true},
        {"safe area moves, same size", [](Menu&) { Screen::SetSafeArea({120, 0, 1800, 1080}); }, true,
         [](Menu&) { Screen::SetSafeArea({0, 0, 1800, 1080}); }},
        {"canvas moved", [](Menu& m) { m.menu->transform().localPosition = glm::vec3(5.f, 5.f, 0.f); }, true,
         nullptr, false},
        {"canvas scaling",
         [](Menu& m) {
             // A match of 0 scales by width alone: 1920/1280 gives 1.5, so the canvas becomes
             // 1280x720 units on the same screen.
             m.menu->matchWidthOrHeight = 0.f;
             m.menu->referenceResolution = {1280, 720};
         },
         true},
        {"group spacing", [](Menu& m) { m.group->spacing = 40; }, true},
        {"group padding", [](Menu& m) { m.group->padding.left = 60; }, true},
        {"element height",
         [](Menu& m) { m.rows[0]->GetComponent<LayoutElement>()->preferredHeight = 150; }, true},
        {"element ignored",
         [](Menu& m) { m.rows[0]->GetComponent<LayoutElement>()->ignoreLayout = true; }, true},
        {"scrolled", [](Menu& m) { m.scroll->ScrollBy({0, 500}); }, true},
        {"object added",
         [this](Menu& m) {
             // Built like the first four rows, so the group gives it a height of 80 and the list
             // grows by 90 with the extra gap.
             auto& b = MakeButton("Row4", m.list->transform(), {0, 0}, {0, 0}, nullptr);
             b.gameObject().AddComponent<LayoutElement>().preferredHeight = 80;
         },
         true},
        {"object destroyed", [](Menu& m) { Destroy(m.rows[2]); }, true},
        {"component added", [](Menu& m) { m.list->AddComponent<Image>(); }, true},
        {"mask off", [](Menu& m) { m.scroll->GetComponent<RectMask2D>()->SetEnabled(false); }, true},
        {"canvas order", [](Menu& m) { m.popup->sortingOrder = -1; }, false},
        {"group alpha", [](Menu& m) { m.badgeGroup->alpha = 0.9f; }, false},
        {"group lets the pointer through", [](Menu& m) { m.badgeGroup->blocksRaycasts = false; }, false},
        {"graphic off", [](Menu& m) { m.rows[0]->GetComponent<Image>()->SetEnabled(false); }, false},
    };
    // This refers to the live counters, so the loop copies a number wherever it needs a baseline.
    const InterfaceCounters& counters = interfaceCounters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScene();
        Menu m = BuildMenu();
        // Runs before the settling frames, so its effect belongs to the starting state and is not
        // taken for the change under test.
        if (c.setUp) c.setUp(m);
        rt.RunFrames(2);
        const std::string before = Describe();
        // Read after Describe, whose own walk may have laid something out.
        uint64_t layouts = counters.layouts;
        const uint64_t checks = counters.checks;
        rt.RunFrames(3);
        EXPECT_EQ(counters.layouts, layouts) << "a steady frame lays nothing out";
        // The check counter has to rise; otherwise a frame that never looked for changes would
        // pass the line above just as well.
        EXPECT_GT(counters.checks, checks);

        c.change(m);
        // The baseline is taken after the change, so layout done inside the change itself does not
        // count. What counts is the next frame and the walk in Describe.
        layouts = counters.layouts;
        rt.RunFrames(1);
        const std::string after = Describe();
        EXPECT_EQ(counters.layouts > layouts, c.laysOut);
        EXPECT_EQ(after != before, c.shows) << "the change shows (or is undone)";
        // Drops the kept layouts with no frame in between, so the next walk works from the same
        // scene and any difference comes from what was kept.
        detail::ForgetInterfaceLayouts();
        const std::string fresh = Describe();
        EXPECT_TRUE(after == fresh) << "the kept layout is what a layout from nothing gives; kept:\n"
                                    << after << "from nothing:\n"
                                    << fresh;

        // The walk from nothing has just raised the counter, so a new baseline is needed. The two
        // frames that follow would fail if layout wrote values that it then took for another
        // change.
        layouts = counters.layouts;
        rt.RunFrames(2);
        EXPECT_EQ(counters.layouts, layouts) << "settled after the change";
    }
}

TEST_F(UiTreeTest, AWalkSeesAChangeMadeAfterTheFramesFirstLayout) {
    Menu m = BuildMenu();
    rt.RunFrames(2);  // the event system has laid the frame out
    int clicks = 0;
    // Added after the last frame and tapped with no frame in between, so the tap itself has to
    // notice the new object.
    Button& b = MakeButton("Late", m.popup->transform(), {300, 300}, {100, 100}, &clicks);
    auto* r = b.GetComponent<RectTransform>();
    EventSystem& events = *EventSystem::current();
    ASSERT_TRUE(events.Tap(At({300, 300})));
    // Again no frame runs after the move. The menu's panel lies under the old place, so a hit
    // there is allowed as long as it is not the button. The two clicks are the tap before the move
    // and the one at the new place.
    r->anchoredPosition = {-300, 300};
    const auto hits = EventSystem::Raycast(At({300, 300}));
    EXPECT_TRUE(hits.empty() || hits[0].gameObject != &b.gameObject()) << "hit where it was";
    ASSERT_TRUE(events.Tap(At({-300, 300})));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTreeTest, PartsOfDestroyedObjectsDoNotPileUpAcrossLoads) {
    // Five loads create 15000 elements in all, but the limit is 6256: two loads plus 256. Some
    // dead entries may linger, but a cache that grows with each load fails.
    constexpr int kPerLoad = 3000;
    for (int load = 0; load < 5; ++load) {
        Canvas& canvas = MakeCanvas("Canvas");
        for (int i = 0; i < kPerLoad; ++i) MakeElement("E", canvas.transform(), {0, 0}, {10, 10}).AddComponent<Image>();
        // This frame runs while the elements are alive, so that the cache can take them in.
        // Without it the destroys might leave nothing to drop.
        rt.RunFrames(1);
        Destroy(canvas.gameObject());
        rt.RunFrames(1);
    }
    // Without dropping dead entries the cache would hold every object ever seen.
    EXPECT_LT(detail::UiPartsCacheSize(), size_t(2 * kPerLoad + 256));
}

}  // namespace
