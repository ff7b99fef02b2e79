#pragma once
// ScrollRect: a scroll view. `content` moves inside `viewport` (this object
// when unset; it gets a RectMask2D so the content is clipped) by dragging
// or the mouse wheel, kept within its bounds. Normalized positions run
// 0..1: vertical 1 is the top of the content, 0 the bottom; horizontal 0 is
// the left edge. A drag that starts on a button scrolls instead of clicking
// it once the pointer has moved a few pixels.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 40.f;   // canvas units per wheel notch
    Event<glm::vec2> onValueChanged;  // normalized position

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    glm::vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    // Moves the content by a delta in canvas units, clamped to its bounds.
    void ScrollBy(glm::vec2 delta);

    RectTransform* viewRect() const;
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void Awake() override;

private:
    // Content rect in the viewport's own space.
    Rect ContentInView() const;
    void Clamp();
    glm::vec2 lastLocal_{0.f};
    bool dragging_ = false;
};

}  // namespace engine
