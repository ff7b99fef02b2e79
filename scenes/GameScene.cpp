#include "scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "scenes/gameplay/Player.h"
#include "scenes/gameplay/SandboxProps.h"
#include "scenes/shell/GameShell.h"
#include "scenes/shell/TestRoom.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    // Order matters: later builders find what earlier ones made by name.
    BuildGameShell(scene);
    BuildPlayer(scene);
    BuildTestRoom(scene);
    BuildSandboxProps(scene);
}

}  // namespace scenes
