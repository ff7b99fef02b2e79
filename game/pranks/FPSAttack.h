#pragma once
// FPSAttack: the bat. Its button plays the swing; from the press until the
// swing clip's length plus 1.5 s, a character tagged "HitCharacter" that the
// bat touches takes a hit (every contact that begins counts). A later press
// extends the window: the latest swing decides when it closes.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
class Button;
class Collider;
}  // namespace engine

namespace game {

class FPSAttack : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> objectAnimator;
    std::string hitAnimationName;
    engine::Ref<engine::Button> attackBtn;

    void Start() override;
    void OnDestroy() override;
    void PlayHitAnimation();
    bool isAttacking() const { return isAttacking_; }
    // Swing clip length by name, 0.5 s when it cannot be found.
    float SwingLength() const;

    // The bat's collider is a trigger on a kinematic body, so it meets
    // characters that are kinematic too; solid contacts count the same.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void OnContact(engine::GameObject& other);
    engine::Routine EndAttack(uint64_t swing, float delay);

    bool isAttacking_ = false;
    uint64_t swing_ = 0;
    engine::Connection click_;
};

}  // namespace game
