/*
 * Moves a projectile by hand each frame and tests the covered segment with a line cast, leaving
 * the hit reaction to OnHit. Start fixes the direction and the first end of the segment; Update
 * then carries lastPosition_ from frame to frame so that consecutive segments join without gaps.
 */
#include "game/pranks/SimpleBullet.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "game/pranks/CollisionHandler.h"
#include "game/state/MG_GameHandler.h"

namespace game {

// Set up in Start rather than Awake: a template's object is placed after it
// is built, and the flight starts from where it was placed.
void SimpleBullet::Start() {
    if (MG_GameHandler::instance && MG_GameHandler::instance->mainCam)
        direction_ = MG_GameHandler::instance->mainCam->transform().forward();
    else
        direction_ = transform().forward();
    // Without this the first segment would start at the world origin, the field's default.
    lastPosition_ = transform().position();
    engine::Destroy(gameObject(), lifetime);
}

void SimpleBullet::Update() {
    const glm::vec3 next = transform().position() + direction_ * speed * engine::Time::deltaTime();
    engine::RaycastHit hit;
    // At speed 100 and a frame of 0.02 s the segment is 2 units long, so a thin collider between
    // the two positions is still found.
    if (engine::Physics::Linecast(lastPosition_, next, hit, hitLayers)) OnHit(hit);
    transform().SetPosition(next);
    lastPosition_ = next;
}

void SimpleBullet::OnHit(const engine::RaycastHit& hit) {
    if (hitEffectPrefab) {
        // A normal of almost zero length cannot be normalised, so the effect then gets the
        // identity rotation.
        const glm::quat facing = glm::length(hit.normal) > 1e-5f
                                     ? glm::quatLookAt(-glm::normalize(hit.normal), glm::vec3(0, 1, 0))
                                     : glm::quat(1, 0, 0, 0);
        if (auto* effect = engine::Instantiate(hitEffectPrefab, hit.point, facing)) engine::Destroy(*effect, 2.f);
    }
    engine::GameObject* other = hit.collider ? &hit.collider->gameObject() : nullptr;
    if (other && other->CompareTag("HitCharacter")) {
        if (auto* handler = other->GetComponent<CollisionHandler>()) {
            handler->PlayAudioHit();
            handler->PlayHitParticle();
            handler->PlayDead();
            engine::Log::Info("🎵 Audio and particle effect played for hit!");
        } else {
            engine::Log::Warning("⚠️ CollisionHandler not found on hit object!");
        }
    }
    if (trail) {
        // Detached so that the trail lasts trail->time seconds on its own instead of going with
        // the bullet.
        trail->transform().SetParent(nullptr, true);
        engine::Destroy(trail->gameObject(), trail->time);
    }
    engine::Destroy(gameObject(), 2.f);
}

}  // namespace game
