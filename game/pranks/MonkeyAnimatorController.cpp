#include "game/pranks/MonkeyAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace game {

void MonkeyAnimatorController::Start() {
    // The sets are switched at random in play: their bones are bound now.
    if (monkeyAnimator)
        for (auto& set : controllers)
            if (set) monkeyAnimator->BindBonesOf(*set);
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
