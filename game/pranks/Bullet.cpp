#include "game/pranks/Bullet.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace game {

void Bullet::Start() {
    engine::Destroy(gameObject(), lifetime);
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
    // Destroy takes effect at the end of the frame: later contacts of the
    // same step must not count again.
    if (hit_) return;
    hit_ = true;
    if (hitEffect && !collision.contacts.empty())
        engine::Instantiate(hitEffect, collision.contacts.front().point, glm::quat(1, 0, 0, 0));
    const std::string name = collision.collider ? collision.collider->gameObject().name : std::string();
    engine::Log::Info("Enemy hit: {}", name);
    if (collision.collider && collision.collider->gameObject().CompareTag("Enemy")) engine::Log::Info("Enemy hit: {}", name);
    engine::Destroy(gameObject());
}

}  // namespace game
