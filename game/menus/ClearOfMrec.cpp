/*
 * Refits the content in LateUpdate whenever the MREC's place or the screen size changes, or the
 * object has been enabled again. Each refit starts from the pose saved in Start, measures the
 * visible graphics there and compares them with the MREC. If the overlap is large enough, a scale
 * and a horizontal shift are worked out in screen pixels and written back in the parent's units.
 * In every other case the content stays at rest.
 */
#include "game/menus/ClearOfMrec.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {

glm::mat4 ToScreen(const engine::RectTransform& rt) {
    glm::mat4 m = rt.localToCanvasMatrix();
    if (engine::Canvas* c = rt.rootCanvas()) m = c->canvasToWorldMatrix() * m;
    return m;
}

// The part of an element a player sees: a label only as wide as its words.
engine::Rect SeenRect(engine::Graphic& g, engine::RectTransform& rt) {
    auto* text = dynamic_cast<engine::Text*>(&g);
    if (!text) return rt.screenRect();
    engine::Rect r = rt.rect();
    // Words wider than their box count only up to the box's width. In a box of 200 with 120 used,
    // right alignment moves the left edge by 80 and centring by 40.
    const float used = std::min(r.width, text->preferredWidth());
    switch (text->alignment) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft: break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: r.x += r.width - used; break;
        default: r.x += (r.width - used) * 0.5f; break;
    }
    r.width = used;
    const glm::mat4 m = ToScreen(rt);
    glm::vec2 mn(1e30f), mx(-1e30f);
    // All four corners are transformed, because under a rotation two opposite ones no longer give
    // the extremes.
    for (glm::vec2 p : {r.min(), r.max(), glm::vec2{r.xMin(), r.yMax()}, glm::vec2{r.xMax(), r.yMin()}}) {
        const glm::vec2 s(m * glm::vec4(p, 0.f, 1.f));
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return engine::Rect::MinMax(mn, mx);
}

}  // namespace

void ClearOfMrec::Start() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (rt) restPosition_ = rt->anchoredPosition;
    restScale_ = transform().localScale;
}

void ClearOfMrec::OnEnable() { fitted_ = false; }

void ClearOfMrec::Rest() {
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->anchoredPosition = restPosition_;
    transform().localScale = restScale_;
}

std::vector<engine::Rect> ClearOfMrec::RestRects() {
    std::vector<engine::Rect> rects;
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return rects;
    for (auto* g : gameObject().GetComponentsInChildren<engine::Graphic>(false)) {
        // Fully transparent graphics are skipped, so an invisible one neither widens the bounds
        // nor counts as covered.
        if (!g->isActiveAndEnabled() || g->color.a <= 0.f) continue;
        if (auto* grt = g->GetComponent<engine::RectTransform>()) rects.push_back(SeenRect(*g, *grt));
    }
    return rects;
}

void ClearOfMrec::LateUpdate() {
    auto* rt = GetComponent<engine::RectTransform>();
    if (!rt) return;
    const std::optional<engine::Rect> mrec = AdsManager::MrecOnScreen();
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    if (fitted_ && mrec == fittedTo_ && screen == fittedScreen_) return;
    // Noted before the early returns below, so that a case needing no move is not worked out again
    // every frame.
    fitted_ = true;
    fittedTo_ = mrec;
    fittedScreen_ = screen;
    // Measuring must start from the rest pose; otherwise each refit would add its shift and scale
    // to the last one.
    Rest();
    if (!mrec) return;
    // A corner of a frame that only grazes the MREC's edge leaves the content where it is.
    const float margin = 0.03f * float(std::min(screen.x, screen.y));
    const auto rects = RestRects();
    if (rects.empty()) return;
    glm::vec2 mn(1e30f), mx(-1e30f);
    bool under = false;
    for (const engine::Rect& r : rects) {
        mn = glm::min(mn, r.min());
        mx = glm::max(mx, r.max());
        const engine::Rect covered = r.Intersect(*mrec);
        // The overlap must exceed the margin in both directions: at 1920 by 1080 the margin is
        // 32.4 pixels, so a strip 500 wide and 20 high does not count.
        under = under || (covered.width > margin && covered.height > margin);
    }
    if (!under) return;
    const engine::Rect bounds = engine::Rect::MinMax(mn, mx);

    // Beside the MREC on its wider side, inside the safe area and its margin.
    const auto safe = engine::Screen::safeArea();
    const float leftFrom = safe.x + margin, leftTo = mrec->xMin() - margin;
    const float rightFrom = mrec->xMax() + margin, rightTo = safe.x + safe.width - margin;
    const bool right = rightTo - rightFrom >= leftTo - leftFrom;
    const float from = right ? rightFrom : leftFrom, to = right ? rightTo : leftTo;
    // With no usable room on the wider side the content keeps its rest pose.
    if (to - from <= 1.f) return;
    // Shrinks but never enlarges: content 600 wide in a gap of 450 gets 0.75, content 300 wide
    // keeps 1.
    const float s = std::min(1.f, (to - from) / bounds.width);

    // The content scales about its pivot; find where the pivot lands on screen
    // and how many pixels one unit of the parent's space takes.
    auto* parent = rt->parentRectTransform();
    if (!parent) return;
    const glm::mat4 toScreen = ToScreen(*parent);
    const glm::vec2 pivot(toScreen * glm::vec4(rt->pivotInParent(), 0.f, 1.f));
    // The zero in w leaves out the translation, so the length is pixels per parent unit.
    const float unit = glm::length(glm::vec2(toScreen * glm::vec4(1.f, 0.f, 0.f, 0.f)));
    if (unit <= 0.f) return;
    const float centre = (from + to) * 0.5f;
    // Scaling about the pivot moves the content's centre to pivot + s * (centre - pivot); dx
    // covers what is left to the middle of the gap. With the pivot at 960, the centre at 1000 and
    // s at 0.5 it lands on 980; a gap centred on 500 needs -480 pixels, or -240 units at 2 pixels
    // each.
    const float dx = (centre - pivot.x - s * (bounds.center().x - pivot.x)) / unit;
    rt->anchoredPosition = restPosition_ + glm::vec2{dx, 0.f};
    transform().localScale = restScale_ * glm::vec3(s, s, 1.f);
}

}  // namespace game
