#include "scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "scenes/shell/GameShell.h"
#include "scenes/shell/TestRoom.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    BuildGameShell(scene);
    BuildTestRoom(scene);
}

}  // namespace scenes
