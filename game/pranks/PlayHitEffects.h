#pragma once
// PlayHitEffects: the banana target's reactions: a hit for 1.5 s, a burst of
// particles, the dead pose, and a clean-up that retires the target.
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace game {

class PlayHitEffects : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> hitChAnimator;
    engine::Ref<engine::GameObject> hitCharacter;
    engine::Ref<engine::GameObject> particleEffcet;

    PlayHitEffects();
    void PlayHitParticle();
    engine::Routine DisableParticles();
    void PlayIdleHit1();
    void PlayDead();
    engine::Routine Deactivate();

private:
    engine::Routine AddDelayInFirstHit();
};

}  // namespace game
