/*
 * Mirrors the platform's pending alert onto a modal box by polling it each frame. Update compares
 * the pending id with the one on show, copies the texts when a new alert appears and switches the
 * panel on or off. The button goes through Press, which dismisses the alert and runs Update again
 * at once. The builder makes the canvas, wires the texts and leaves the panel hidden.
 */
#include "scenes/common/AlertView.h"

#include "engine/core/Engine.h"
#include "engine/platform/NativeAlert.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Text.h"
#include "game/interaction/ReleasePointerOnShow.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using engine::GameObject;
using engine::NativeAlert;
using namespace scenes::ui;

void AlertView::Update() {
    const engine::AlertInfo* open = NativeAlert::Pending();
    // Id 0 stands for no alert, so a real alert needs a non-zero id to be shown.
    const int id = open ? open->id : 0;
    if (id != shownId_ && open) {
        if (title) title->text = open->title;
        if (message) message->text = open->message;
        if (buttonLabel) buttonLabel->text = open->button;
    }
    shownId_ = id;
    // Compared with the real active state, so SetActive runs just on a change and a panel switched
    // elsewhere is put right.
    if (panel && panel->activeSelf() != (id != 0)) panel->SetActive(id != 0);
}

void AlertView::Press() {
    if (shownId_ != 0) NativeAlert::Dismiss(shownId_);
    // Refreshes at once, so the box closes, or shows the next pending alert, without waiting for
    // the next frame.
    Update();
}

AlertView& BuildAlertView() {
    auto& canvas = MakeCanvas("AlertCanvas", engine::CanvasOrder::Alert);
    engine::DontDestroyOnLoad(canvas.gameObject());
    // On the canvas rather than the panel: the panel is inactive between alerts, and the polling
    // has to go on then.
    auto& view = canvas.gameObject().AddComponent<AlertView>();
    // A dialog of the system's: it takes every touch until answered.
    auto& shade = FullScreenPanel(canvas.transform(), "alertPanel", {0.f, 0.f, 0.f, 0.5f});
    shade.gameObject().AddComponent<game::ReleasePointerOnShow>();
    auto& box = Panel(shade.transform(), "alertBox", {0.5f, 0.5f}, {0, 0}, {820, 400}, {0.95f, 0.95f, 0.97f, 1.f});
    const glm::vec4 ink{0.1f, 0.1f, 0.12f, 1.f};
    view.title = &Label(box.transform(), "alertTitle", "", 52, {0.5f, 1.f}, {0, -70}, {760, 80},
                        engine::TextAnchor::MiddleCenter, ink, true);
    view.message = &Label(box.transform(), "alertBody", "", 38, {0.5f, 0.5f}, {0, 10}, {760, 120},
                          engine::TextAnchor::MiddleCenter, ink);
    auto& button = MakeButton(box.transform(), "alertButton", "OK", {0.5f, 0.f}, {0, 80}, {300, 100},
                              palette::kButtonBlue, 40);
    view.buttonLabel = button.gameObject().GetComponentInChildren<engine::Text>(true);
    engine::Ref<AlertView> ref(view);
    button.onClick.AddListener([ref] {
        if (ref) ref->Press();
    });
    view.panel = &shade.gameObject();
    shade.gameObject().SetActive(false);
    return view;
}

}  // namespace scenes
