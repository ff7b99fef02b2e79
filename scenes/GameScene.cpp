#include "scenes/GameScene.h"

#include "engine/core/GameObject.h"

namespace scenes {

void BuildGameScene(engine::Scene&) {
    // Filled in as the scene's content arrives.
    engine::GameObject::Create("GameRoot");
}

}  // namespace scenes
