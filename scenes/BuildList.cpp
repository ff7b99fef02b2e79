/*
 * Pairs each scene name with its builder; the position in the list is the index by which the
 * splash loads its successor.
 */
#include "scenes/BuildList.h"

#include "game/state/SceneNames.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

std::vector<engine::SceneDefinition> BuildList() {
    return {
        {game::scene_names::kSplash, BuildSplashScene},
        {game::scene_names::kMainMenu, BuildMainMenuScene},
        {game::scene_names::kGameScene, BuildGameScene},
    };
}

}  // namespace scenes
