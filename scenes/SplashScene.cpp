/*
 * Builds the splash screen in code: services and camera first, then the canvas with its title art
 * and loading bar, and last the controller that fills the bar and moves on. The bar has to exist
 * before the controller is wired, since the controller works on that same image.
 */
#include "scenes/SplashScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasOrder.h"
#include "game/state/SplashScreenController.h"
#include "scenes/common/Services.h"
#include "scenes/common/UiKit.h"
#include "scenes/menu/TurnDeviceUi.h"

namespace scenes {

using namespace scenes::ui;

void BuildSplashScene(engine::Scene&) {
    BuildPersistentServices();
    BuildBackdropCamera(0.36f, 0.62f, 0.92f);

    auto& canvas = MakeCanvas("SplashCanvas", engine::CanvasOrder::Base);
    auto& root = canvas.transform();
    // Same blue as the camera backdrop, so the two blend.
    FullScreenPanel(root, "splashBackground", {0.36f, 0.62f, 0.92f, 1.f});
    Panel(root, "cloud0", {0.2f, 0.75f}, {0, 0}, {420, 120}, {1, 1, 1, 0.85f});
    Panel(root, "cloud1", {0.78f, 0.82f}, {0, 0}, {360, 100}, {1, 1, 1, 0.8f});
    Panel(root, "cloud2", {0.8f, 0.36f}, {0, 0}, {300, 90}, {1, 1, 1, 0.7f});
    Label(root, "titleText", "SKY MONKEY", 150, {0.5f, 0.6f}, {0, 0}, {1600, 200},
          engine::TextAnchor::MiddleCenter, {1, 1, 1, 1}, true);
    Label(root, "subtitleText", "A monkey aboard an airliner", 48, {0.5f, 0.47f}, {0, 0}, {1400, 80},
          engine::TextAnchor::MiddleCenter, {1.f, 0.93f, 0.6f, 1.f});
    auto& bar = Bar(root, "loadingBar", {0.5f, 0.2f}, {0, 0}, {900, 46});
    Label(root, "loadingText", "Loading...", 36, {0.5f, 0.2f}, {0, 60}, {900, 60});

    auto& splash =
        engine::GameObject::Create("SplashScreenController").AddComponent<game::SplashScreenController>();
    // Without this reference the controller's Start logs an error and the next scene is not
    // loaded. Its scene index keeps the default 1, "MainMenu" in the build list.
    splash.loadingBar = &bar;
    menu::BuildTurnDeviceScreen();
}

}  // namespace scenes
