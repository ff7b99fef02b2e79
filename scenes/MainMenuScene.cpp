/*
 * Builds the main menu scene and then adds the direct network manager.
 */
#include "scenes/MainMenuScene.h"

#include "scenes/common/AdPanels.h"
#include "scenes/menu/MenuScene.h"

namespace scenes {

void BuildMainMenuScene(engine::Scene& scene) {
    menu::BuildMenuScene(scene);
    BuildDirectNetworkManager();
}

}  // namespace scenes
