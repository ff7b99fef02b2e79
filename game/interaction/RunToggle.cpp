/*
 * Flips the controller's run flag on each tap and matches the key's visibility to the touch
 * controls every frame, starting in Start.
 */
#include "game/interaction/RunToggle.h"

#include "engine/input/Input.h"

namespace game {

void RunToggle::Start() {
    if (button) clicked_ = button->onClick.AddListener([this] { Toggle(); });
    Update();
}

void RunToggle::Toggle() {
    if (!controller) return;
    controller->runButton = !controller->runButton;
    // The label names what the next tap does, so it reads WALK while running.
    if (label) label->text = controller->runButton ? "WALK" : "RUN";
}

void RunToggle::Update() {
    if (!button) return;
    const bool shown = engine::Input::touchControls();
    if (button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

}  // namespace game
