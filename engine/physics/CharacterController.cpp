/*
 * Moves an upright capsule through the physics world and pushes light bodies it runs into. Move
 * hands the sweep to the world, keeps the returned flags and velocity, and calls PushBlockers when
 * a side was hit. SimpleMove adds gravity on top of Move and relies on the flags of the previous
 * one.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    detail::ColliderSlot* slot = physicsSlot();
    if (!slot) return CollisionFlags::None;  // disabled or inactive: it does not move
    flags_ = slot->world->MoveController(*this, motion, flags_, velocity_);
    if (HasFlag(flags_, CollisionFlags::Sides)) PushBlockers(motion);
    return flags_;
}

void CharacterController::PushBlockers(const glm::vec3& motion) {
    const glm::vec3 flat(motion.x, 0.f, motion.z);
    const float length = glm::length(flat);
    const float dt = Time::deltaTime();
    if (length < 1e-5f || dt <= 0.f || pushMassLimit <= 0.f) return;
    const glm::vec3 dir = flat / length;
    const glm::vec3 scale = transform().lossyScale();
    const float r = radius * std::max(scale.x, scale.z);
    const glm::vec3 middle = transform().position() + center * scale;
    // Drop from the middle to the centre of the lower cap: height 2 and radius 0.5 at scale 1 give
    // 0.5.
    const float low = std::max(0.f, height * 0.5f * scale.y - r);
    // What touches the capsule's front, low (a crate, a ball) or at mid height, just past the skin.
    RaycastHit hit;
    bool got = false;
    for (const float drop : {low, 0.f}) {
        // The sphere is a tenth thinner than the capsule so that it starts clear of touching
        // surfaces; the distance adds that tenth back, plus the skin and the step.
        got = Physics::SphereCast(middle - glm::vec3(0.f, drop, 0.f), r * 0.9f, dir, hit,
                                  r * 0.1f + skinWidth + length + 0.05f);
        if (got && hit.rigidbody) break;
    }
    if (!got) return;
    Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic || body->mass > pushMassLimit) return;
    // Carried along at the pace the controller wanted, never slowed down.
    const float pace = length / dt;
    glm::vec3 v = body->velocity();
    const float along = glm::dot(v, dir);
    // Adds only the missing speed along the push: a body at 1 m/s against a pace of 3 gains 2, and
    // its sideways motion stays.
    if (along < pace) {
        body->WakeUp();
        body->SetVelocity(v + dir * (pace - along));
    }
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    if (isGrounded())
        simpleFall_ = 0.f;
    else
        simpleFall_ += Physics::gravity().y * dt;
    // On the ground a small downward speed keeps the capsule pressed to the floor, so that this
    // Move can report Below again.
    Move(glm::vec3(speed.x, simpleFall_ - (isGrounded() ? 0.5f : 0.f), speed.z) * dt);
    return isGrounded();
}

}  // namespace engine
