#include "app/DesktopPlay.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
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
    auto& canvas = scenes::ui::MakeCanvas("DesktopHintsCanvas", 50);
    auto& box = scenes::ui::Panel(canvas.transform(), "desktopHints", {0.5f, 0.f}, {0, 170}, {1700, 90});
    box.raycastTarget = false;
    scenes::ui::Label(
        box.transform(), "desktopHintsText",
        "Click to look around  ·  WASD move  ·  Shift run  ·  Space jump  ·  E pick / close  ·  "
        "Q drop  ·  Tab free the mouse  ·  Esc pause",
        30, {0.5f, 0.5f}, {0, 0}, {1660, 80});
    hints_ = &canvas.gameObject();
    hintTime_ = kHintSeconds;
    engine::Prefs::SetInt(kHintsShownKey, 1);
    engine::Prefs::Save();
}

void DesktopPlay::Update() {
    if (hints_) {
        hintTime_ -= engine::Time::unscaledDeltaTime();
        if (hintTime_ <= 0.f) engine::Destroy(hints_.get());
    }
    auto* ui = game::MG_UIManager::instance.get();
    const bool panelOpen = ui && ui->currentPanelIndex >= 0;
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
    if (panelOpen) {
        Input::SetPointerCaptured(false);
        return;
    }
    if (!Input::pointerCaptured() && Input::GetMouseButtonDown(engine::MouseButton::Left)) {
        auto* events = engine::EventSystem::current();
        if (!events || !events->IsPointerOverUI(Input::mousePosition())) Input::SetPointerCaptured(true);
    }
}

}  // namespace app
