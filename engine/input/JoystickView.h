#pragma once
// JoystickView: draws the movement stick where the left thumb rests: a ring
// and a knob that follows the stick's axis, both at the stick's opacity
// (full while in use, fading back to idle), so what the player sees is the
// same opacity the hand animations read. Shown only where the touch
// controls are (a phone, or --touch on desktop: Input::touchControls()).
// An optional dark base under the ring keeps it readable on bright walls.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/input/MoveJoystick.h"
#include "engine/ui/Image.h"

namespace engine {

class JoystickView : public Behaviour {
public:
    Ref<MoveJoystick> joystick;
    Ref<Image> ring;
    Ref<Image> knob;
    Ref<Image> base;
    float ringAlpha = 0.45f;  // at full stick opacity
    float baseAlpha = 0.3f;
    float knobAlpha = 0.8f;
    float knobTravel = 80.f;  // canvas units from the ring's centre at full deflection

    void LateUpdate() override;
};

}  // namespace engine
