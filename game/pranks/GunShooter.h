#pragma once
// GunShooter: fires one projectile per press of its button, at most one per
// fireRate seconds, from the fire point, with an optional flash and sound.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class ParticleSystem;
}  // namespace engine

namespace game {

class GunShooter : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> firePoint;
    engine::Template bulletPrefab;
    float bulletSpeed = 50.f;
    float fireRate = 0.2f;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::AudioSource> gunAudio;
    std::shared_ptr<engine::AudioClip> fireSound;
    engine::Ref<engine::Button> fireButton;

    void Start() override;
    void OnDestroy() override;
    void Fire();

private:
    float nextFireTime_ = 0.f;
    engine::Connection click_;
};

}  // namespace game
