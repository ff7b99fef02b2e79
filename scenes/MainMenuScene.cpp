#include "scenes/MainMenuScene.h"

#include "engine/core/GameObject.h"

namespace scenes {

void BuildMainMenuScene(engine::Scene&) {
    // Filled in as the scene's content arrives.
    engine::GameObject::Create("MainMenuRoot");
}

}  // namespace scenes
