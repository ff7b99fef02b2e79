#pragma once
// PointerHandler: what a control receives from the EventSystem. A component
// implements the calls it cares about. Positions are screen pixels.
#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.f};       // now
    glm::vec2 pressPosition{0.f};  // where the pointer went down
    glm::vec2 delta{0.f};          // since the previous event
    float scroll = 0.f;            // wheel notches (positive: up)
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Controls that take presses and clicks (buttons, toggles, sliders, ...).
    virtual bool handlesPress() const { return false; }
    // Controls that take drags and wheel scrolling (sliders, scroll views).
    virtual bool handlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
