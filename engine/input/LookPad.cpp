/*
 * Sums one followed finger, the mouse and the right stick into a single turn per frame. The result
 * is cached by frame number, so whichever caller comes first does the work and later ones get the
 * same delta.
 */
#include "engine/input/LookPad.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/MoveJoystick.h"

namespace engine {

void LookPad::OnDisable() {
    finger_ = -1;
    lookDelta = glm::vec2(0.f);
}

glm::vec2 LookPad::Evaluate() {
    const int frame = Time::frameCount();
    if (frame == evaluatedFrame_) return lookDelta;
    evaluatedFrame_ = frame;

    glm::vec2 d(0.f);
    const auto& touches = Input::touches();
    if (finger_ >= 0) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        if (it == touches.end() || it->phase == TouchPhase::Canceled) {
            finger_ = -1;
        } else {
            d += it->deltaPosition * touchSensitivity;
            // The last drag is added before the finger is let go, and the search below can then
            // pick up a new touch in the same frame.
            if (it->phase == TouchPhase::Ended) finger_ = -1;
        }
    }
    if (finger_ < 0)
        for (const Touch& t : touches) {
            if (t.phase != TouchPhase::Began) continue;
            const float x = t.position.x / float(Screen::width()), y = t.position.y / float(Screen::height());
            const bool inZone = x >= touchZone.x && x <= touchZone.x + touchZone.z && y >= touchZone.y &&
                                y <= touchZone.y + touchZone.w;
            // Tested only when a touch begins, so a finger that starts on the stick and slides off
            // it never turns the view.
            if (inZone && !MoveJoystick::AnyZoneContains(t.position) && !Input::IsPointerOverUi(t.position)) {
                finger_ = t.fingerId;
                break;
            }
        }

    if (Input::pointerCaptured() || (lookWithRightButton && Input::GetMouseButton(MouseButton::Right)))
        d += Input::mouseDelta() * mouseSensitivity;

    if (Input::gamepadConnected()) {
        glm::vec2 s = Input::gamepadRightStick();
        // Deflection is a rate, unlike the pixel deltas above, hence the frame time: full
        // deflection for 0.02 s turns 3 degrees.
        if (glm::length(s) > gamepadDeadZone) d += s * gamepadSpeed * Time::deltaTime();
    }
    if (invertY) d.y = -d.y;
    lookDelta = d;
    return d;
}

}  // namespace engine
