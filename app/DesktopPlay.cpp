#include "app/DesktopPlay.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/MoveJoystick.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/AdSimulation.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/EventSystem.h"
#include "game/state/MG_UIManager.h"
#include "scenes/common/UiKit.h"

namespace app {

using engine::Input;
using engine::KeyCode;

void DesktopPlay::AttachTo(engine::Scene&) {
    if (!game::MG_UIManager::instance) return;
    engine::GameObject::Create("DesktopPlay").AddComponent<DesktopPlay>();
}

void DesktopPlay::Start() {
    if (engine::Prefs::GetInt(kHintsShownKey, 0) == 1) return;
    // Below every HUD canvas, under the crosshair and a little to the left,
    // clear of the bottom buttons and of the scan result on the right.
    auto& canvas = scenes::ui::MakeCanvas("DesktopHintsCanvas", engine::CanvasOrder::DesktopHints);
    auto& box = scenes::ui::Panel(canvas.transform(), "desktopHints", {0.45f, 0.36f}, {0, 0}, {700, 130});
    box.raycastTarget = false;
    scenes::ui::Label(box.transform(), "desktopHintsText",
                      Input::touchControls() ? "Drag in the ring to move\n"
                                               "drag anywhere else to look\n"
                                               "click buttons and things to tap them  ·  Esc pause"
                                             : "Click to look around  ·  WASD move  ·  Shift run\n"
                                               "Space jump  ·  E pick / use  ·  Q drop\n"
                                               "Tab free the mouse  ·  Esc pause",
                      26, {0.5f, 0.5f}, {0, 0}, {680, 124});
    hints_ = &box.gameObject();
}

void DesktopPlay::UpdateHints(bool panelOpen) {
    if (!hints_) return;
    const glm::vec2 stick = Input::gamepadLeftStick(), look = Input::gamepadRightStick();
    for (KeyCode k : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D, KeyCode::UpArrow, KeyCode::DownArrow,
                      KeyCode::LeftArrow, KeyCode::RightArrow})
        moved_ = moved_ || Input::GetKey(k);
    moved_ = moved_ || glm::length(stick) > 0.3f;
    looked_ = looked_ || (Input::pointerCaptured() && glm::length(Input::mouseDelta()) > 0.f) ||
              glm::length(look) > 0.3f;
    // Touch play: the stick's finger moves, any other dragged finger looks.
    for (const engine::Touch& t : Input::touches()) {
        if (engine::MoveJoystick::AnyZoneContains(t.position))
            moved_ = moved_ || t.phase == engine::TouchPhase::Moved;
        else
            looked_ = looked_ || glm::length(t.deltaPosition) > 0.f;
    }
    if (moved_ && looked_) {
        // Learnt: the hints are not shown again.
        engine::Prefs::SetInt(kHintsShownKey, 1);
        engine::Prefs::Save();
        engine::Destroy(hints_->transform().parent()->gameObject());
        hints_.Reset();
        return;
    }
    auto* ui = game::MG_UIManager::instance.get();
    const bool toolsOpen = ui && ui->panels.size() > 5 && ui->panels[5] && ui->panels[5]->activeSelf();
    hints_->SetActive(!panelOpen && !toolsOpen);
}

void DesktopPlay::Update() {
    auto* ui = game::MG_UIManager::instance.get();
    const bool panelOpen = ui && ui->currentPanelIndex >= 0;
    UpdateHints(panelOpen);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // The window already gave the mouse back; pause unless a panel is up.
        Input::SetPointerCaptured(false);
        if (ui && !panelOpen) ui->ButtonClick(0);
        return;
    }
    if (Input::GetKeyDown(KeyCode::Tab)) {
        // Frees (or takes back) the mouse to click on-screen buttons without pausing.
        Input::SetPointerCaptured(!Input::pointerCaptured());
        return;
    }
    // A full-screen ad is closed with its X, clicked like a panel's button.
    const bool adOpen = engine::sdk::AdSimulation::Get().fullScreen() != nullptr;
    if (panelOpen || adOpen || Input::touchControls()) {
        // Touch play looks by dragging, never with a captured mouse.
        Input::SetPointerCaptured(false);
        return;
    }
    if (!Input::pointerCaptured() && Input::GetMouseButtonDown(engine::MouseButton::Left)) {
        auto* events = engine::EventSystem::current();
        if (!events || !events->IsPointerOverUI(Input::mousePosition())) Input::SetPointerCaptured(true);
    }
}

}  // namespace app
