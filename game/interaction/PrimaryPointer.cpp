/*
 * Reports a press only in the frame it begins; while a finger is down the mouse is not asked, so a
 * held finger gives no result.
 */
#include "game/interaction/PrimaryPointer.h"

#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace game {

std::optional<glm::vec2> PrimaryPointerDown() {
    using engine::Input;
    std::optional<glm::vec2> at;
    if (Input::touchCount() > 0) {
        const engine::Touch first = Input::GetTouch(0);
        if (first.phase == engine::TouchPhase::Began) at = first.position;
    } else if (Input::GetMouseButtonDown(engine::MouseButton::Left)) {
        at = Input::mousePosition();
    }
    // Only a real press is moved to the centre, (960, 540) at 1920 by 1080.
    if (at && Input::pointerCaptured())
        at = glm::vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    return at;
}

}  // namespace game
