/*
 * Builds the opaque cover that asks for a sideways screen: a phone drawn from two plain panels and
 * a monkey's face, with a line of text below. The cover starts hidden on its own canvas, and the
 * guard on that canvas is given the panel to work with.
 */
#include "scenes/menu/TurnDeviceUi.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "game/menus/TurnDeviceGuard.h"
#include "scenes/common/UiKit.h"
#include "scenes/menu/MenuArt.h"

namespace scenes::menu {

using engine::TextAnchor;
using namespace scenes::ui;

void BuildTurnDeviceScreen() {
    auto& canvas = MakeCanvas("TurnDeviceCanvas", engine::CanvasOrder::TurnDevice);
    auto& panel =
        FullScreenPanel(canvas.transform(), "turnDevicePanel", {0.1f, 0.18f, 0.36f, 1.f}).gameObject();
    auto& phone = Panel(panel.transform(), "turnDevicePhone", {0.5f, 0.5f}, {0, 220}, {300, 520},
                        {0.9f, 0.92f, 0.96f, 1.f});
    phone.raycastTarget = false;
    // Leaves a rim of 25 at the sides and 50 at the ends of the 300x520 body.
    Panel(phone.transform(), "turnDeviceScreen", {0.5f, 0.5f}, {0, 0}, {250, 420}, {0.3f, 0.62f, 0.95f, 1.f})
        .raycastTarget = false;
    auto& face = Element(phone.transform(), "turnDeviceMonkey", {0.5f, 0.5f}, {0, 0}, {200, 200})
                     .AddComponent<engine::Image>();
    face.sprite = Picture("monkeyFace0");
    face.raycastTarget = false;
    face.transform().localRotation =
        glm::angleAxis(glm::radians(90.f), glm::vec3(0, 0, 1));  // upright once turned
    // A quarter turn, so the phone reads as "put me sideways".
    phone.transform().localRotation = glm::angleAxis(glm::radians(-90.f), glm::vec3(0, 0, 1));
    Label(panel.transform(), "turnDeviceText", "Turn your device sideways\nto play", 56, {0.5f, 0.5f},
          {0, -200}, {900, 180}, TextAnchor::MiddleCenter, palette::kText, true);
    panel.SetActive(false);
    // Sits on the canvas because that stays active while the panel is hidden.
    canvas.gameObject().AddComponent<game::TurnDeviceGuard>().turnDevicePanel = &panel;
}

}  // namespace scenes::menu
