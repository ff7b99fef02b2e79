#include "game/pranks/MonkeyAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace game {

void MonkeyAnimatorController::Start() {
    if (monkeyAnimator && !controllers.empty()) StartRoutine(SwitchSets());
}

engine::Routine MonkeyAnimatorController::SwitchSets() {
    for (;;) {
        if (monkeyAnimator)
            monkeyAnimator->SetRuntimeAnimatorController(
                controllers[size_t(engine::Random::Range(0, int(controllers.size())))]);
        co_await engine::Seconds(engine::Random::Range(minDelay, maxDelay));
    }
}

}  // namespace game
