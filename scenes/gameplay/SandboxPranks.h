#pragma once
// The prank sandbox's characters and pranks on the play mat: walkers sent by
// the random and the group spawner, the monkey with its trigger, the banana
// target with its glasses, hit bar and arrow, the bananas, the bat and the
// gun in the player's view, pee and pop, and their buttons in the tool panel.
#include "engine/core/Scene.h"
#include "scenes/gameplay/Player.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

void BuildSandboxPranks(engine::Scene& scene, const PlayerParts& player, const ShellParts& shell);

}  // namespace scenes
