#pragma once
// Button: raises onClick when clicked by the pointer (press and release on
// it), by EventSystem::Tap, or by Click() — in each case only while it is
// interactable (CanvasGroups included) and active. Listeners may remove
// themselves or others during the click.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    // Raises onClick when interactable and active; false when refused.
    bool Click();
    void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace engine
