#include "scenes/GameScene.h"

#include "engine/core/Engine.h"
#include "scenes/gameplay/AirlinerLevel.h"
#include "scenes/gameplay/Player.h"
#include "scenes/gameplay/SandboxProps.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

void BuildGameScene(engine::Scene& scene) {
    // Each builder is handed the parts the earlier ones built.
    const ShellParts shell = BuildGameShell(scene);
    const PlayerParts player = BuildPlayer(scene, shell);
    BuildAirlinerLevel(scene, player, shell);
    BuildSandboxProps(scene);
}

}  // namespace scenes
