#pragma once
// CollisionHandler: how a character the player can hit reacts. Bat hits
// count up through three hit reactions to a fall; a bullet kills at once.
// Ten seconds after a death the random spawner's next character takes over
// and this one hides. Each reaction raises an animator bool for 1.5 s and
// locks the bat button meanwhile.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
}  // namespace engine

namespace game {

class RandomCharacterSpawner;

class CollisionHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> particleEffcet;
    engine::Ref<engine::AudioSource> particleEffcetAudioSource;
    std::shared_ptr<engine::AudioClip> hitAudio;
    engine::Ref<engine::Transform> particlePos;  // kept for the scene; nothing reads it
    engine::Ref<engine::Animator> animator;
    engine::Ref<RandomCharacterSpawner> randomCharacterSpawner;
    int attackCount = 0;
    engine::Ref<engine::Button> baseBallBtn;

    void CheckAttackCount();
    void PlayAudioHit();
    void PlayHitParticle();
    void PlayIdleHit1() { PlayIdleHit(1); }
    void PlayIdleHit2() { PlayIdleHit(2); }
    void PlayIdleHit3() { PlayIdleHit(3); }
    void PlayFallDead() { Die("IsFallDead"); }
    void PlayDead() { Die("IsDead"); }
    void PlayWalk();
    void PlayIdle();

private:
    void PlayIdleHit(int n);
    void SetBatButton(bool interactable);
    void Die(const char* parameter);
    engine::Routine DisableParticles();
    engine::Routine EndHit(int n);
    engine::Routine DestroyCurrentCharacter();
};

}  // namespace game
