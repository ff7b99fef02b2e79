/*
 * Once the frame's updates are done, copies the stick's current axis and opacity onto up to three
 * images, or deactivates them when there is nothing to show.
 */
#include "engine/input/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/MoveJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void JoystickView::LateUpdate() {
    const bool show = Input::touchControls() && joystick && joystick->isActiveAndEnabled();
    for (Image* part : {base.get(), ring.get(), knob.get()})
        if (part && part->gameObject().activeSelf() != show) part->gameObject().SetActive(show);
    if (!show) return;
    const float opacity = joystick->opacity;
    if (ring) ring->color.a = ringAlpha * opacity;
    if (base) base->color.a = baseAlpha * opacity;
    if (knob) {
        knob->color.a = knobAlpha * opacity;
        // The axis is at most 1 long, so at the default travel a half deflection puts the knob 40
        // units out.
        if (auto* rt = knob->gameObject().GetComponent<RectTransform>()) rt->anchoredPosition = joystick->axis * knobTravel;
    }
}

}  // namespace engine
