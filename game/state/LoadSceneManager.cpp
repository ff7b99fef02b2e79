/*
 * Loads the scene that sceneName holds at the time of the call.
 */
#include "game/state/LoadSceneManager.h"

#include "engine/core/SceneManager.h"

namespace game {

void LoadSceneManager::LoadScene() {
    engine::SceneManager::LoadScene(sceneName);
}

}  // namespace game
