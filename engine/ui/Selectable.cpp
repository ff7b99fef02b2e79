/*
 * Derives a control's state from its flags and the canvas groups above it, and eases its graphic's
 * tint towards that state's colour. The state is computed on demand by currentState, which asks
 * IsInteractable first; only the tint and whether it has started persist between UpdateTransition
 * calls.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTree.h"

namespace engine {

// Registration lasts for the object's whole lifetime, whether enabled or not; the destructor must
// undo it or the registry would keep a dangling pointer.
Selectable::Selectable() {
    ComponentRegistry<Selectable>::Add(this);
}
Selectable::~Selectable() {
    ComponentRegistry<Selectable>::Remove(this);
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : UiPartsOf(t->gameObject()).groups) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Noted rather than acted on at once, so the other groups on the same object can still
            // block the control.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

// The order of the tests is the priority. A press shows only while the pointer is still inside,
// and Selected hides Highlighted.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (selected) return SelectionState::Selected;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::resolvedTargetGraphic() const {
    if (targetGraphic) return targetGraphic.get();
    const auto& graphics = UiPartsOf(gameObject()).graphics;
    return graphics.empty() ? nullptr : graphics.front();
}

void Selectable::UpdateTransition(float unscaledDt) {
    // No time passed: a fade stands still (the interface asks more than once a frame).
    if (unscaledDt == 0.f && tintStarted_ && transition == SelectionTransition::ColorTint &&
        colors.fadeDuration > 0.f)
        return;
    Graphic* g = resolvedTargetGraphic();
    if (!g) return;
    if (transition == SelectionTransition::None) {
        // White clears any tint left from an earlier ColorTint; tint_ is kept and a later fade
        // resumes from it.
        g->transitionTint = glm::vec4(1.f);
        return;
    }
    glm::vec4 want;
    switch (currentState()) {
        case SelectionState::Normal:
            want = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            want = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            want = colors.pressedColor;
            break;
        case SelectionState::Selected:
            want = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            want = colors.disabledColor;
            break;
    }
    want = glm::clamp(want * colors.colorMultiplier, 0.f, 1.f);
    // The first update snaps, so a control that starts out disabled does not fade in from white.
    if (!tintStarted_ || colors.fadeDuration <= 0.f) {
        tint_ = want;
        tintStarted_ = true;
    } else {
        // Blends from the current tint, so the fade slows as it nears the target. With a duration
        // of 0.1 and steps of 0.02, k is 0.2 and a channel going from 1 to 0.78 passes 0.956, then
        // 0.9208.
        float k = std::clamp(unscaledDt / colors.fadeDuration, 0.f, 1.f);
        tint_ = glm::mix(tint_, want, k);
    }
    g->transitionTint = tint_;
}

}  // namespace engine
