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

// What the pranks hand the task chain.
struct SandboxTaskParts {
    engine::GameObject* monkeyTrigger = nullptr;  // the monkey's "Monkey Trigger"
    engine::GameObject* bananaStep = nullptr;     // shown while the banana step runs
    engine::GameObject* bananaTool = nullptr;     // BANANA's holder in the tool panel: the bananas' reward
    engine::GameObject* cameraTool = nullptr;     // PHOTO's empty holder there: the camera's reward
};

void BuildSandboxTasks(engine::Transform* root, const PlayerParts& player, const ShellParts& shell,
                       const SandboxTaskParts& parts);

}  // namespace scenes
