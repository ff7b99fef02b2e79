/*
 * Assembles the main menu from a sky-blue backdrop camera, the ad controller object and two
 * canvases. The lower canvas takes the painted sky and then the main panels, so the order of those
 * two calls keeps the sky behind them. The handler's panels go on the second canvas, and the
 * turn-device screen brings a canvas of its own.
 */
#include "scenes/menu/MenuScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "game/ads/MG_AdController.h"
#include "game/menus/WideScreenFit.h"
#include "scenes/common/Services.h"
#include "scenes/common/UiKit.h"
#include "scenes/menu/HandlerPanels.h"
#include "scenes/menu/MainMenuPanels.h"
#include "scenes/menu/MenuArt.h"
#include "scenes/menu/TurnDeviceUi.h"

namespace scenes::menu {

using engine::GameObject;
using namespace scenes::ui;

namespace {

// A bright sky with a few clouds behind every menu panel.
void Backdrop(engine::Transform& root) {
    FullScreenPanel(root, "menuBackground", {0.3f, 0.62f, 0.95f, 1.f});
    // Centred 120 above the bottom edge and 240 tall, so the paler band covers the lowest 240
    // pixels; 4000 is wide enough to overrun the sides.
    auto& lower =
        Element(root, "menuHorizon", {0.5f, 0.f}, {0, 120}, {4000, 240}).AddComponent<engine::Image>();
    lower.color = {0.55f, 0.8f, 1.f, 1.f};
    lower.raycastTarget = false;
    // x and y are anchor fractions of the screen and z is a scale: 0.8 turns the 420x300 cloud
    // into 336x240.
    const glm::vec3 clouds[] = {{0.12f, 0.82f, 1.f},
                                {0.86f, 0.74f, 0.8f},
                                {0.5f, 0.9f, 0.6f},
                                {0.2f, 0.2f, 0.9f},
                                {0.84f, 0.18f, 1.1f}};
    int i = 0;
    for (auto c : clouds) {
        auto& img =
            Element(root, "cloud" + std::to_string(i++), {c.x, c.y}, {0, 0}, glm::vec2(420, 300) * c.z)
                .AddComponent<engine::Image>();
        img.sprite = Picture("weatherCloudPlain");
        img.color = {1, 1, 1, 0.85f};
        img.raycastTarget = false;
    }
}

}  // namespace

void BuildMenuScene(engine::Scene&) {
    // The same blue as the full-screen sky panel, so the two blend.
    BuildBackdropCamera(0.3f, 0.62f, 0.95f);
    GameObject::Create("MG_AdController").AddComponent<game::MG_AdController>();

    auto& menuCanvas = MakeCanvas("MenuCanvas", engine::CanvasOrder::Base);
    menuCanvas.gameObject().AddComponent<game::WideScreenFit>();
    Backdrop(menuCanvas.transform());
    BuildMainMenuPanels(menuCanvas.transform());

    // Drawn above the script's panels; its entry 0 is see-through.
    auto& panelCanvas = MakeCanvas("PanelCanvas", engine::CanvasOrder::MenuPanels);
    panelCanvas.gameObject().AddComponent<game::WideScreenFit>();
    BuildHandlerPanels(panelCanvas.transform());
    BuildTurnDeviceScreen();
}

}  // namespace scenes::menu
