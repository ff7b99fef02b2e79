#pragma once
// The sandbox's task chain: the guide standing at the mat's edge with her
// trigger, TASKS sign and reward shelf; the rat, orange, hat, glasses and
// headphones to find; the step controller; the objectives row (eight keys,
// the objective line, next-task and continue) in the pause/objectives panel;
// the guide's dialogue.
#include "engine/core/GameObject.h"
#include "scenes/gameplay/Player.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

// `monkeyTrigger` is the monkey's "Monkey Trigger"; `bananaStep` is what the
// banana step shows while it runs.
void BuildSandboxTasks(engine::Transform* root, const PlayerParts& player, const ShellParts& shell,
                       engine::GameObject& monkeyTrigger, engine::GameObject& bananaStep);

}  // namespace scenes
