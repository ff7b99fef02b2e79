/*
 * Keeps one number, value_, and mirrors it into the anchors of the fill and handle. Pointer input
 * becomes a fraction along the track and passes through SetNormalizedValue to SetValue, which
 * limits, stores, redraws and notifies in that order. Changing the range or direction fields does
 * not move the rectangles by itself; call UpdateVisuals afterwards.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamp(float v) const {
    // minValue may exceed maxValue, but std::clamp requires ordered bounds. NaN would pass through
    // the clamp, hence the replacement first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float c = Clamp(v);
    // Also ends the recursion when a listener sets the same value again.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // The signed range handles reversed limits: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (fillRect) {
        RectTransform& f = *fillRect;
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. Only anchors are written,
        // so the fill's own offsets and size still apply.
        f.anchorMin[axis] = reversed ? 1.f - n : 0.f;
        f.anchorMax[axis] = reversed ? 1.f : n;
        f.anchorMin[1 - axis] = 0.f;
        f.anchorMax[1 - axis] = 1.f;
    }
    if (handleRect) {
        RectTransform& h = *handleRect;
        const float at = reversed ? 1.f - n : n;
        h.anchorMin[axis] = h.anchorMax[axis] = at;
        h.anchorMin[1 - axis] = 0.f;
        h.anchorMax[1 - axis] = 1.f;
        // Puts the pivot exactly on the anchor along the sliding axis; the offset across it is
        // left alone.
        h.anchoredPosition[axis] = 0.f;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    if (!IsInteractable()) return;
    // The track is the handle's (or the fill's) parent when there is one.
    const RectTransform* track = GetComponent<RectTransform>();
    if (handleRect && handleRect->parentRectTransform())
        track = handleRect->parentRectTransform();
    else if (fillRect && fillRect->parentRectTransform())
        track = fillRect->parentRectTransform();
    if (!track) return;
    glm::vec2 local;
    if (!track->ScreenPointToLocal(screen, local)) return;
    const Rect r = track->rect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // On a track starting at -100 and 200 wide, local x 50 gives 0.75, or 0.25 after reversal
    // below. A track without length yields 0 instead of a division by zero.
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0.f)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0.f);
    n = std::clamp(n, 0.f, 1.f);
    SetNormalizedValue(reversed ? 1.f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e.position);
}
// Uses the absolute position just as a press does, so no drag state is needed.
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e.position);
}

}  // namespace engine
