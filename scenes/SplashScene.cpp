#include "scenes/SplashScene.h"

#include "engine/core/GameObject.h"

namespace scenes {

void BuildSplashScene(engine::Scene&) {
    // Filled in as the scene's content arrives.
    engine::GameObject::Create("SplashRoot");
}

}  // namespace scenes
