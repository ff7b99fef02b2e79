/*
 * Feeds stick pushes, the stick button and finger taps into engine::Input as injected device
 * events. Connect has to come first for the controller half: while connected_ is false, Move, Run,
 * Turn and StopLooking do nothing, whereas Tap and TapCentre work without it. A tap spans two
 * steps, with Tap or TapCentre putting the finger down and storing its place in fingerAt_, and
 * Tick lifting it at that same place, so a new tap has to wait for the lift. Release ends a
 * pending tap too.
 */
#include "game/autoplay/AutoplayInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

using engine::Input;

void AutoplayInput::Connect() {
    if (!connected_) Input::InjectGamepad(true);
    connected_ = true;
    Input::InjectGamepadStick(true, glm::vec2(0.f));
    Input::InjectGamepadStick(false, glm::vec2(0.f));
}

void AutoplayInput::Release() {
    if (fingerDown_) Input::InjectTouch(kFinger, fingerAt_, false);
    fingerDown_ = false;
    running_ = false;
    if (connected_) Input::InjectGamepad(false);
    connected_ = false;
}

void AutoplayInput::Move(glm::vec2 axis) {
    if (connected_) Input::InjectGamepadStick(true, axis);
}

void AutoplayInput::Run(bool run) {
    // Only a change is injected, so a caller may repeat the same wish every frame.
    if (!connected_ || run == running_) return;
    Input::InjectGamepadButton(engine::GamepadButton::LeftStick, run);
    running_ = run;
}

void AutoplayInput::Turn(glm::vec2 degrees, float frameSeconds, float degreesPerSecond, float deadZone) {
    if (!connected_ || frameSeconds <= 0.f || degreesPerSecond <= 0.f) return;
    // The stick gives rate, not angle: push it so one frame turns about
    // what is asked, never less than just past the dead zone.
    glm::vec2 stick = degrees / (degreesPerSecond * frameSeconds);
    const float len = glm::length(stick);
    // Has to come before the scaling below, where a zero length would be divided by.
    if (len < 1e-6f) {
        StopLooking();
        return;
    }
    const float minimum = deadZone + 0.01f;
    // The whole vector is scaled, which keeps its direction. At 180 degrees per second and a 0.02
    // s frame a full push covers 3.6 degrees: asking for 7.2 gives length 2, cut to 1, and asking
    // for 0.36 gives 0.1, raised to 0.21 for a dead zone of 0.2.
    if (len > 1.f) stick /= len;
    else if (len < minimum) stick *= minimum / len;
    Input::InjectGamepadStick(false, stick);
}

void AutoplayInput::StopLooking() {
    if (connected_) Input::InjectGamepadStick(false, glm::vec2(0.f));
}

std::string AutoplayInput::Tap(const engine::Button& button) {
    const engine::GameObject& go = button.gameObject();
    if (!go.activeInHierarchy() || !button.isActiveAndEnabled()) return fmt::format("'{}' is not shown", go.name);
    if (!button.IsInteractable()) return fmt::format("'{}' cannot be pressed now", go.name);
    auto* rect = go.GetComponent<engine::RectTransform>();
    if (!rect) return fmt::format("'{}' has no place on screen", go.name);
    const engine::Rect r = rect->screenRect();
    const glm::vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (at.x < 0 || at.y < 0 || at.x > float(engine::Screen::width()) || at.y > float(engine::Screen::height()))
        return fmt::format("'{}' lies off the screen", go.name);
    // What a finger there would touch first.
    const auto hits = engine::EventSystem::Raycast(at);
    if (hits.empty()) return fmt::format("nothing answers a tap on '{}'", go.name);
    // The first hit may be a child of the button, such as its label, so the parents are climbed
    // until the button itself turns up.
    for (const engine::Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
        if (&t->gameObject() == &go) {
            if (fingerDown_) return "a tap is still going on";
            Input::InjectTouch(kFinger, at, true);
            fingerDown_ = true;
            fingerAt_ = at;
            return {};
        }
    return fmt::format("'{}' is covered by '{}'", go.name, hits.front().gameObject->name);
}

void AutoplayInput::TapCentre() {
    if (fingerDown_) return;
    fingerAt_ = {float(engine::Screen::width()) * 0.5f, float(engine::Screen::height()) * 0.5f};
    Input::InjectTouch(kFinger, fingerAt_, true);
    fingerDown_ = true;
}

void AutoplayInput::Tick() {
    // The press was seen in the last frame; the lift shows in the next one.
    if (!fingerDown_) return;
    Input::InjectTouch(kFinger, fingerAt_, false);
    fingerDown_ = false;
}

}  // namespace game
