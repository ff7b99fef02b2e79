#include "engine/physics/CharacterController.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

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
    return flags_;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    if (isGrounded())
        simpleFall_ = 0.f;
    else
        simpleFall_ += Physics::gravity().y * dt;
    Move(glm::vec3(speed.x, simpleFall_ - (isGrounded() ? 0.5f : 0.f), speed.z) * dt);
    return isGrounded();
}

}  // namespace engine
