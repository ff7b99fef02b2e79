/*
 * Launches a projectile from the fire point on a button press, with nextFireTime_ limiting the
 * rate.
 */
#include "game/pranks/GunShooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"

namespace game {

void GunShooter::Start() {
    if (fireButton)
        click_ = fireButton->onClick.AddListener([self = engine::Ref<GunShooter>(this)] {
            if (self) self->Fire();
        });
}

void GunShooter::OnDestroy() {
    click_.Disconnect();
}

void GunShooter::Fire() {
    if (engine::Time::time() < nextFireTime_) return;
    // Set before the fire point check, so a press without a fire point also uses up the interval.
    // At the default 0.2, a shot at 3.0 s makes Fire ignore presses until 3.2 s.
    nextFireTime_ = engine::Time::time() + fireRate;
    if (!firePoint) return;
    engine::GameObject* shot = engine::Instantiate(bulletPrefab, firePoint->position(), firePoint->rotation());
    if (shot)
        if (auto* body = shot->GetComponent<engine::Rigidbody>()) body->SetVelocity(firePoint->forward() * bulletSpeed);
    if (muzzleFlash) muzzleFlash->Play();
    if (gunAudio && fireSound) gunAudio->PlayOneShot(fireSound);
}

}  // namespace game
