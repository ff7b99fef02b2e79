/*
 * Slows the game clock briefly on a hit, then restores it through a guarded Release.
 */
#include "game/pranks/HitStop.h"

#include "engine/core/Engine.h"

namespace game {

void HitStop::Hit() {
    if (instance && instance->isActiveAndEnabled()) instance->Begin();
}

void HitStop::Begin() {
    if (holding_ || engine::Time::timeScale() != 1.f) return;
    holding_ = true;
    engine::Time::SetTimeScale(heldScale);
    StartRoutine(Hold());
}

engine::Routine HitStop::Hold() {
    // Counted in real time: at scale 0.05, 0.09 s of game time would last 1.8 s.
    co_await engine::Realtime(holdSeconds);
    Release();
}

void HitStop::Release() {
    if (!holding_) return;
    holding_ = false;
    if (engine::Time::timeScale() == heldScale) engine::Time::SetTimeScale(1.f);
}

}  // namespace game
