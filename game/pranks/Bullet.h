#pragma once
// Bullet: a physics projectile; its first contact leaves an impact effect,
// logs what it hit and ends it. Gone after `lifetime` otherwise.
#include "engine/core/Behaviour.h"
#include "engine/core/Template.h"

namespace game {

class Bullet : public engine::Behaviour {
public:
    float lifetime = 3.f;
    float damage = 10.f;  // kept for the scene; nothing reads it
    engine::Template hitEffect;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool hit_ = false;
};

}  // namespace game
