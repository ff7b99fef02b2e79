#include "scenes/BuildList.h"

#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

std::vector<engine::SceneDefinition> BuildList() {
    return {
        {"Splash", BuildSplashScene},
        {"MainMenu", BuildMainMenuScene},
        {"GameScene", BuildGameScene},
    };
}

}  // namespace scenes
