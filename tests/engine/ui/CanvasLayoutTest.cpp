/*
 * Tests how canvases scale to the screen and how anchors, layout groups, text fitting and
 * scrolling place elements inside them, with a small check of rectangle overlap at the end. The
 * layout tests build a tree under a canvas, set the screen size or rebuild the layout where
 * needed, and compare rectangles with values worked out by hand. Screen rectangles are in pixels
 * with y growing upwards, while sizes and offsets are in canvas units. The canvas scale factor
 * links the two, so expected pixels are units times that factor.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/render/Rect.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

using namespace engine;
using uitest::UiTest;

namespace {

class CanvasLayoutTest : public UiTest {};

TEST_F(CanvasLayoutTest, ScaleFactorBlendsWidthAndHeight) {
    // The expected factors fit a 1920x1080 reference and a blend that multiplies powers:
    // (w/1920)^(1-match) x (h/1080)^match. At 2560x1080 a match of 0.5 gives the square root of
    // 4/3, a match of 0 the full 4/3, and a match of 1 gives 1.
    struct Case {
        int w, h;
        float match, expected;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1.f},
        {3840, 2160, 0.5f, 2.f},
        {1280, 720, 0.5f, 2.f / 3.f},
        {1080, 1920, 0.5f, 1.f},  // portrait: the two sides cancel out
        {2560, 1080, 0.5f, std::sqrt(2560.f / 1920.f)},
        {2560, 1080, 0.f, 2560.f / 1920.f},
        {2560, 1080, 1.f, 1.f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        // Screen canvases are inset by the safe area, so it is set with the size to let the canvas
        // cover the whole screen.
        Screen::SetSafeArea({0, 0, float(c.w), float(c.h)});
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // Canvas units times the factor must give back the pixels: at 1280x720 the canvas is 1920
        // units wide and 1920 x 2/3 is 1280.
        EXPECT_NEAR(canvas.canvasSize().x * canvas.scaleFactor(), float(c.w), 1e-2f);
    }
}

TEST_F(CanvasLayoutTest, AnchoredElementsFollowAResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Stretched panel with 20-unit margins.
    auto& panel = MakeElement("Panel", canvas.transform(), {0, 0}, {0, 0}).GetOrAddComponent<RectTransform>();
    panel.Stretch();
    // With the anchors stretched to the parent's corners, the offsets are margins: positive from
    // the lower left, negative from the upper right.
    panel.SetOffsets({20, 20}, {-20, -20});
    // Pause button pinned 50 units in from the top-right corner.
    auto& pause =
        MakeElement("pauseBtn", canvas.transform(), {0, 0}, {100, 100}).GetOrAddComponent<RectTransform>();
    // Anchors and pivot all sit at the top-right corner, so anchoredPosition is the distance
    // between the button's own corner and the canvas corner.
    pause.anchorMin = pause.anchorMax = pause.pivot = {1.f, 1.f};
    pause.anchoredPosition = {-50, -50};

    struct Case {
        int w, h;
    };
    for (Case c : {Case{1920, 1080}, Case{1280, 720}, Case{2400, 1080}}) {
        Screen::SetSize(c.w, c.h);
        Screen::SetSafeArea({0, 0, float(c.w), float(c.h)});
        PrepareInterface();
        // Margins are in units and so shrink with the screen. At 1280x720 k is 2/3: the panel
        // starts 13.33 pixels in and is 1280 - 26.67 = 1253.33 wide.
        const float k = canvas.scaleFactor();
        const Rect p = panel.screenRect();
        EXPECT_NEAR(p.xMin(), 20 * k, 0.01f) << c.w;
        EXPECT_NEAR(p.yMax(), c.h - 20 * k, 0.01f) << c.w;
        EXPECT_NEAR(p.width, c.w - 40 * k, 0.01f) << c.w;
        const Rect b = pause.screenRect();
        EXPECT_NEAR(b.xMax(), c.w - 50 * k, 0.01f) << c.w;
        EXPECT_NEAR(b.yMax(), c.h - 50 * k, 0.01f) << c.w;
        EXPECT_NEAR(b.width, 100 * k, 0.01f) << c.w;
        // The pivot is the top-right corner, so the transform's x equals the right edge tested
        // above and not the centre.
        EXPECT_NEAR(pause.transform().position().x, c.w - 50 * k, 0.01f)
            << "the transform of a screen element reads in pixels (its pivot)";
    }
}

TEST_F(CanvasLayoutTest, SafeAreaInsetsScreenCanvases) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& top =
        MakeElement("TopBar", canvas.transform(), {0, 0}, {0, 100}).GetOrAddComponent<RectTransform>();
    // The anchors span the whole top edge and the width delta is 0, so the bar takes exactly the
    // canvas width.
    top.anchorMin = {0, 1};
    top.anchorMax = {1, 1};
    top.pivot = {0.5f, 1};
    Screen::SetSafeArea({80, 0, 1760, 1040});  // a notch on each side and at the top
    // The rectangle is right without a layout rebuild. The safe area runs from x 80 to 80 + 1760 =
    // 1840, and its top is at 1040.
    const Rect r = top.screenRect();
    EXPECT_NEAR(r.xMin(), 80.f, 0.01f);
    EXPECT_NEAR(r.xMax(), 1840.f, 0.01f);
    EXPECT_NEAR(r.yMax(), 1040.f, 0.01f);
}

TEST_F(CanvasLayoutTest, VerticalGroupStacksChildrenAndFitterSizesTheContent) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& list = MakeElement("List", canvas.transform(), {0, 0}, {300, 10});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // Ten units left and right, five at the top and bottom, as the expected height and width below
    // show.
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    // The list starts 10 units tall. The fitter replaces that with the height the group asks for.
    list.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    // The rows start at an arbitrary position and 50 units wide, so the checks fail if the group
    // leaves either alone.
    for (float h : {40.f, 60.f, 20.f})
        rows.push_back(
            &MakeElement("Row", list.transform(), {123, 45}, {50, h}).GetOrAddComponent<RectTransform>());
    // Inactive children take no space: this one would add 500 units and another gap.
    MakeElement("Hidden", list.transform(), {0, 0}, {50, 500}).SetActive(false);
    auto& listRect = list.GetOrAddComponent<RectTransform>();
    LayoutRebuilder::ForceRebuildLayoutImmediate(listRect);

    // Top padding, three rows, two gaps and bottom padding come to 138.
    EXPECT_FLOAT_EQ(listRect.rect().height, 5 + 40 + 4 + 60 + 4 + 20 + 5.f);
    const Rect top = listRect.screenRect();
    // Walks down from the inner top edge: each row must begin where the one before ended, less the
    // gap of 4.
    float y = top.yMax() - 5;
    for (RectTransform* r : rows) {
        const Rect s = r->screenRect();
        EXPECT_NEAR(s.yMax(), y, 1e-3f);
        EXPECT_NEAR(s.xMin(), top.xMin() + 10, 1e-3f);
        EXPECT_NEAR(s.width, 280.f, 1e-3f) << "children fill the inner width";
        y = s.yMin() - 4;
    }
}

TEST_F(CanvasLayoutTest, HorizontalGroupCentresARowAndFillsItsHeight) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& row = MakeElement("Buttons", canvas.transform(), {0, 0}, {1000, 100});
    auto& group = row.AddComponent<HorizontalLayoutGroup>();
    group.spacing = 20;
    // Ten units of padding above and below leave 80 of the row's 100 for the children, which start
    // out 10 tall.
    group.padding = {0, 0, 10, 10};
    group.childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> items;
    for (float w : {100.f, 200.f, 300.f})
        items.push_back(
            &MakeElement("B", row.transform(), {0, 0}, {w, 10}).GetOrAddComponent<RectTransform>());
    LayoutRebuilder::ForceRebuildLayoutImmediate(row.GetOrAddComponent<RectTransform>());
    // 640 units of buttons and gaps centred in 1000: starts 180 in from the left edge at x = 960 - 500.
    float x = 460 + 180;
    // The left edges come out at 640, 760 and 980, and the last button ends at 1280, which is 180
    // short of the row's right edge at 1460.
    for (RectTransform* r : items) {
        const Rect s = r->screenRect();
        EXPECT_NEAR(s.xMin(), x, 1e-3f);
        EXPECT_NEAR(s.height, 80.f, 1e-3f) << "children fill the inner height";
        EXPECT_NEAR(s.center().y, 540.f, 1e-3f);
        x = s.xMax() + 20;
    }
}

TEST_F(CanvasLayoutTest, BestFitShrinksTextUntilItFits) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& text = MakeElement("msgBarText", canvas.transform(), {0, 0}, {300, 60}).AddComponent<Text>();
    text.text = "BAGS SUCCESSFULLY PLACED. NOW, CLOSE THE COMPARTMENTS.";
    text.bestFit = true;
    text.minSize = 8;
    text.maxSize = 40;
    // The sentence is too long for 300 x 60 at size 40, so the result has to be below the maximum
    // but no lower than minSize.
    const int size = text.ResolvedFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 8);
    EXPECT_LE(text.preferredHeight(), 60.f);
    // The size has to be worked out again for the new text; one remembered from the long sentence
    // would be too small.
    text.text = "OK";
    EXPECT_EQ(text.ResolvedFontSize(), 40) << "short text keeps the largest size";
}

TEST_F(CanvasLayoutTest, ScrollToBottomOfLongTextContent) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& view = MakeElement("scrollRect", canvas.transform(), {0, 0}, {600, 300});
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content =
        MakeElement("Content", view.transform(), {0, 0}, {0, 0}).GetOrAddComponent<RectTransform>();
    // Anchored and pivoted at the view's top edge, the content grows downwards as it gets taller.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // The text starts with no size. The group gives it its preferred height, and the fitter then
    // makes the content as tall as the group needs, so both are required to get a scrollable
    // height.
    content.gameObject().AddComponent<VerticalLayoutGroup>().childControlHeight = true;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    auto& text = MakeElement("logText", content.transform(), {0, 0}, {0, 0}).AddComponent<Text>();
    text.fontSize = 24;
    for (int i = 0; i < 40; ++i) text.text += "line " + std::to_string(i) + "\n";
    scroll.content = Ref<RectTransform>(&content);
    scroll.horizontal = false;

    // The content needs its real height before scrolling, since the scroll range is what sticks
    // out beyond the 300-unit view.
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    ASSERT_GT(content.rect().height, 600.f) << "forty lines are taller than the view";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-4f) << "starts at the top";
    // Position 1 is the top and 0 the bottom.
    scroll.SetVerticalNormalizedPosition(0.f);
    const Rect v = view.GetComponent<RectTransform>()->screenRect(), c = content.screenRect();
    EXPECT_NEAR(c.yMin(), v.yMin(), 1e-2f) << "the content's bottom meets the view's bottom";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.f, 1e-4f);
    scroll.ScrollBy({0, -1e6f});  // far past the top is clamped
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-4f);
}

// Layout tests ask whether two elements share any screen area; what a clipping
// parent leaves of a child outside it is an empty rect, and that must never count.
TEST(RectTest, OverlapsOnlyWhereTheyShareArea) {
    struct Case {
        Rect a, b;
        bool overlap;
        const char* what;
    };
    // Rectangles are x, y, width, height. The zero-width case at x 5 would pass a plain edge
    // comparison (5 < 10 and 0 < 5), so empty rectangles need their own check. Touching edges,
    // such as one ending and the other starting at 10, do not count either.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, "corners cross"},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, "one inside the other"},
        {{0, 0, 10, 10}, {10, 0, 5, 10}, false, "edges touch"},
        {{0, 0, 10, 10}, {0, 10, 10, 5}, false, "stacked"},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, false, "apart"},
        {{5, 2, 0, 4}, {0, 0, 10, 10}, false, "no width, inside"},
        {{0, 0, 10, 10}, {3, 3, 4, 0}, false, "no height, inside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        // The answer must not depend on which rectangle asks.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << ", swapped";
    }
}

}  // namespace
