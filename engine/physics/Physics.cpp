/*
 * Turns the engine's physics queries and settings into calls on the current runtime's physics
 * world. Queries fetch the world through World() and report nothing when there is none, while
 * calls that change a setting go through PhysicsSystem::Ensure(), which adds the system when it is
 * missing. Ray-like queries share one path: RayEnd makes a finite segment, the world answers with
 * a fraction of that segment, and ToHit scales the fraction back to a distance.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {

bool Physics::queriesHitTriggers = false;
bool Physics::autoSyncTransforms = true;

namespace {

// Null when the runtime has no physics system. Looking never installs one, so queries in an app
// without colliders stay cheap.
detail::PhysicsWorld* World() {
    PhysicsSystem* s = PhysicsSystem::Find();
    return s ? &s->world() : nullptr;
}

// UseGlobal reads queriesHitTriggers at the moment of the call; Ignore and Collide override it.
detail::QueryFilter Filter(uint32_t mask, QueryTriggerInteraction q) {
    detail::QueryFilter f;
    f.mask = mask;
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return f;
}

// The length must be that of the segment given to the world: a fraction of 0.25 on a segment of 20
// is a distance of 5.
RaycastHit ToHit(const detail::QueryHit& q, float length) {
    RaycastHit h;
    h.point = q.point;
    h.normal = q.normal;
    h.distance = q.fraction * length;
    h.collider = q.slot->collider;
    h.rigidbody = h.collider->attachedRigidbody();
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &h.collider->transform();
    return h;
}

// Finite end of a ray; infinite distances are clamped by the world.
bool RayEnd(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& dir,
            float& len, glm::vec3& end) {
    // Both tests are written negated so that NaN fails them too. The outputs are left unset on
    // false, so callers must not read them then.
    const float dl = glm::length(direction);
    if (!(dl > 1e-12f) || !(maxDistance > 0.f)) return false;
    dir = direction / dl;
    // An infinite length times a zero direction component would be NaN, hence the large finite
    // value.
    len = std::isfinite(maxDistance) ? maxDistance : 1e9f;
    end = origin + dir * len;
    return true;
}

}  // namespace

// Without a system a fixed default is returned; reading does not create a world.
glm::vec3 Physics::gravity() {
    detail::PhysicsWorld* w = World();
    return w ? w->gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& g) {
    PhysicsSystem::Ensure().world().SetGravity(g);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    auto r = RaycastClosest(origin, direction, maxDistance, layerMask, triggers);
    if (!r) return false;
    // Written on success only; a miss leaves the caller's hit as it was.
    hit = *r;
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return RaycastClosest(origin, direction, maxDistance, layerMask, triggers).has_value();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::RaycastClosest(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    detail::PhysicsWorld* w = World();
    glm::vec3 dir, end;
    float len;
    if (!w || !RayEnd(origin, direction, maxDistance, dir, len, end)) return std::nullopt;
    detail::QueryHit q;
    if (!w->RayClosest(origin, end, Filter(layerMask, triggers), q)) return std::nullopt;
    return ToHit(q, len);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    detail::PhysicsWorld* w = World();
    glm::vec3 dir, end;
    float len;
    if (!w || !RayEnd(origin, direction, maxDistance, dir, len, end)) return out;
    // The world has already sorted the hits, and converting them one by one keeps that order.
    for (const auto& q : w->RayAll(origin, end, Filter(layerMask, triggers))) out.push_back(ToHit(q, len));
    return out;
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    const float len = glm::length(end - start);
    if (len <= 0.f) return false;
    // The unnormalised difference serves as direction, since RayEnd normalises it; the length as
    // maximum distance ends the ray exactly at the end point.
    return Raycast(start, end - start, hit, len, layerMask, triggers);
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    detail::PhysicsWorld* w = World();
    glm::vec3 dir, end;
    float len;
    if (!w || !RayEnd(origin, direction, maxDistance, dir, len, end)) return false;
    detail::QueryHit q;
    if (!w->SphereSweep(origin, end, radius, Filter(layerMask, triggers), q)) return false;
    // The distance here is how far the sphere's centre travels before it touches, not the distance
    // from the origin to the contact point.
    hit = ToHit(q, len);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    detail::PhysicsWorld* w = World();
    if (!w || radius <= 0.f) return out;
    btSphereShape sphere(radius);
    for (auto* s : w->Overlap(sphere, center, Filter(layerMask, triggers))) out.push_back(s->collider);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

std::vector<Collider*> Physics::OverlapCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius,
                                               uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    detail::PhysicsWorld* w = World();
    if (!w || radius <= 0.f) return out;
    const glm::vec3 axis = p1 - p0;
    const float len = glm::length(axis);
    // Below this length the axis has no usable direction, so the capsule is treated as a sphere at
    // its first end.
    if (len < 1e-6f) return OverlapSphere(p0, radius, layerMask, triggers);
    // A Y capsule turned onto the segment, placed at its middle.
    const glm::quat rot(glm::vec3(0.f, 1.f, 0.f), axis / len);
    // Bullet's capsule height runs between the two end centres. Ends 2 apart with radius 0.5 give
    // height 2 and 3 from tip to tip.
    btCapsuleShape capsule(radius, len);
    for (auto* s : w->Overlap(capsule, (p0 + p1) * 0.5f, Filter(layerMask, triggers), rot))
        out.push_back(s->collider);
    return out;
}

bool Physics::CheckCapsule(const glm::vec3& p0, const glm::vec3& p1, float radius, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    return !OverlapCapsule(p0, p1, radius, layerMask, triggers).empty();
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsSystem::Ensure().world().IgnorePair(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    detail::PhysicsWorld* w = World();
    // Without a world no pair has been ignored yet, so the answer is false.
    return w && w->PairIgnored(a, b);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Ensure().world().IgnoreLayers(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    detail::PhysicsWorld* w = World();
    return w && w->LayersIgnored(a, b);
}

// Works whatever autoSyncTransforms says, and does nothing without a world.
void Physics::SyncTransforms() {
    if (detail::PhysicsWorld* w = World()) {
        w->Sync();
    }
}

void Physics::EnsureSystem() {
    PhysicsSystem::Ensure();
}

}  // namespace engine
