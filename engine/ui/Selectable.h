#pragma once
// Selectable: base of the controls the pointer operates (Button, Toggle,
// Slider, Dropdown, InputField). A control is interactable when its own flag
// is set and no enabled CanvasGroup above it says otherwise; the EventSystem
// only presses interactable controls. With ColorTint transition its
// targetGraphic is tinted by the control's state (normal, highlighted under a
// mouse, pressed, disabled), fading over colors.fadeDuration of real time.
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

struct ColorBlock {
    glm::vec4 normalColor{1.f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};

enum class SelectionTransition : uint8_t { None, ColorTint };
enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour, public PointerHandler {
public:
    Selectable();
    ~Selectable() override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the Graphic on this object, if any
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;

    bool IsInteractable() const;
    SelectionState currentState() const;
    Graphic* resolvedTargetGraphic() const;
    // Moves the target graphic's tint towards the state colour (the
    // interface does this every frame).
    void UpdateTransition(float unscaledDt);

    bool handlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override {}

    // Set by the EventSystem.
    bool pointerInside = false;
    bool pointerDown = false;
    bool selected = false;

private:
    glm::vec4 tint_{1.f};
    bool tintStarted_ = false;
};

}  // namespace engine
