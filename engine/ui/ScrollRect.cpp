/*
 * Scrolls by moving the content's anchoredPosition; no scroll position is stored, so each query
 * measures the current rectangles again. ContentInView brings the content into the viewport's
 * space, where the position getters, the setters and Clamp compare the two. Drag and wheel input
 * both end in ScrollBy, which moves, clamps and then notifies. The only state kept between calls
 * is the drag flag and the last pointer position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

// The mask goes on whatever viewRect returns at this moment, so assign viewport before Awake runs.
void ScrollRect::Awake() {
    RectTransform* v = viewRect();
    if (v) v->gameObject().GetOrAddComponent<RectMask2D>();
}

// The fallback may add a RectTransform to this object, even though the method is const.
RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return &gameObject().GetOrAddComponent<RectTransform>();
}

Rect ScrollRect::ContentInView() const {
    RectTransform* v = viewRect();
    if (!content || !v) return {};
    // Going through the canvas root means the content need not be a direct child of the viewport.
    const glm::mat4 viewInv = glm::inverse(v->localToCanvasMatrix());
    const glm::mat4 m = viewInv * content->localToCanvasMatrix();
    const Rect r = content->rect();
    // Two opposite corners give exact bounds while the content is not rotated against the view;
    // the min/max below restores their order under a mirrored scale.
    glm::vec2 a = glm::vec2(m * glm::vec4(r.xMin(), r.yMin(), 0.f, 1.f));
    glm::vec2 b = glm::vec2(m * glm::vec4(r.xMax(), r.yMax(), 0.f, 1.f));
    return Rect::MinMax(glm::min(a, b), glm::max(a, b));
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* v = viewRect();
    if (!content || !v) return 0.f;
    const Rect c = ContentInView(), view = v->rect();
    const float hidden = c.height - view.height;
    // With nothing hidden there is no range to divide by. Shorter content resting against the top
    // reports 1, content of equal height 0.
    if (hidden <= 0.f) return c.yMin() > view.yMin() ? 1.f : 0.f;
    // For a view from 0 to 100 and content 300 high, hidden is 200: a content bottom at -200 gives
    // 1 (top), at 0 gives 0.
    return std::clamp((view.yMin() - c.yMin()) / hidden, 0.f, 1.f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    RectTransform* v = viewRect();
    if (!content || !v) return;
    const Rect c = ContentInView(), view = v->rect();
    const float hidden = std::max(c.height - view.height, 0.f);
    // Inverse of the getter: with 200 hidden and a view bottom at 0, value 0.5 wants the content's
    // bottom at -100.
    const float wantMin = view.yMin() - std::clamp(value, 0.f, 1.f) * hidden;
    content->anchoredPosition.y += wantMin - c.yMin();
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* v = viewRect();
    if (!content || !v) return 0.f;
    const Rect c = ContentInView(), view = v->rect();
    const float hidden = c.width - view.width;
    if (hidden <= 0.f) return c.xMin() < view.xMin() ? 1.f : 0.f;
    // With 200 hidden and the view's left edge at 0, a content edge at -50 gives 0.25.
    return std::clamp((view.xMin() - c.xMin()) / hidden, 0.f, 1.f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* v = viewRect();
    if (!content || !v) return;
    const Rect c = ContentInView(), view = v->rect();
    const float hidden = std::max(c.width - view.width, 0.f);
    const float wantMin = view.xMin() - std::clamp(value, 0.f, 1.f) * hidden;
    content->anchoredPosition.x += wantMin - c.xMin();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
    RectTransform* v = viewRect();
    if (!content || !v) return;
    const Rect c = ContentInView(), view = v->rect();
    for (int axis = 0; axis < 2; ++axis) {
        const float cMin = c.min()[axis], cMax = c.max()[axis];
        const float vMin = view.min()[axis], vMax = view.max()[axis];
        float shift = 0.f;
        if (cMax - cMin <= vMax - vMin) {
            // Smaller than the view: keep it against the start edge (top, left).
            shift = axis == 1 ? vMax - cMax : vMin - cMin;
        } else if (cMin > vMin) {
            // The content is larger than the view here, so closing a gap on one side cannot open
            // one on the other. Content from 20 to 320 over a view from 0 to 100 shifts by -20.
            shift = vMin - cMin;
        } else if (cMax < vMax) {
            shift = vMax - cMax;
        }
        content->anchoredPosition[axis] += shift;
    }
}

void ScrollRect::ScrollBy(glm::vec2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    content->anchoredPosition += delta;
    // Clamping covers both axes, including one whose delta was dropped above. The event follows
    // even if the content ends where it began.
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* v = viewRect();
    // Also records the starting point; if the pointer misses the view's plane, the whole drag is
    // ignored.
    dragging_ = v && v->ScreenPointToLocal(e.position, lastLocal_);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* v = viewRect();
    glm::vec2 local;
    if (!dragging_ || !v || !v->ScreenPointToLocal(e.position, local)) return;
    ScrollBy(local - lastLocal_);
    // Stored even when clamping stopped the content, so reversing the pointer at a limit moves the
    // content at once.
    lastLocal_ = local;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    // Wheel up shows what is above: the content moves down.
    ScrollBy(glm::vec2(0.f, -e.scroll * scrollSensitivity));
}

}  // namespace engine
