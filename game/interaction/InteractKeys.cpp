/*
 * Polls the shortcuts each frame and passes a press on to a button that is active in the scene.
 */
#include "game/interaction/InteractKeys.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

namespace {
bool ClickIfShown(const engine::Ref<engine::Button>& button) {
    return button && button->gameObject().activeInHierarchy() && button->Click();
}
}  // namespace

void InteractKeys::Update() {
    using engine::Input;
    if (Input::GetKeyDown(engine::KeyCode::E) || Input::GetGamepadButtonDown(engine::GamepadButton::West)) {
        // Short-circuiting stops at the first button whose Click succeeds, so one press triggers
        // at most one action, with pickBtn tried before altButton and the action buttons last.
        bool clicked = ClickIfShown(pickBtn) || ClickIfShown(altButton);
        for (const auto& b : actionButtons) clicked = clicked || ClickIfShown(b);
    }
    if (Input::GetKeyDown(engine::KeyCode::Q) || Input::GetGamepadButtonDown(engine::GamepadButton::North))
        ClickIfShown(dropBtn);
}

}  // namespace game
