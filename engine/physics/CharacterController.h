#pragma once
// CharacterController: an upright capsule moved only by Move(). Move sweeps
// the capsule through the world and slides along what it meets, so it never
// passes through solid colliders however large the step; it climbs steps up
// to stepOffset and slopes up to slopeLimit. It keeps skinWidth of air
// between itself and surfaces. For everything else it is a collider: dynamic
// bodies bump into it, rays hit it, and it enters triggers like a body does
// (both sides are told). Colliders on its own object's children never block
// it. A disabled controller takes part in nothing; its object can then be
// placed anywhere by setting the transform.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule met something during a Move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) {
    return (uint8_t(set) & uint8_t(f)) != 0;
}

class CharacterController final : public Collider {
public:
    float height = 2.f;  // end to end
    float radius = 0.5f;
    glm::vec3 center{0.f};  // from the object's origin, scaled with the object
    float stepOffset = 0.3f;
    float slopeLimit = 45.f;  // degrees
    static constexpr float kDefaultSkinWidth = 0.08f;
    float skinWidth = kDefaultSkinWidth;
    // Dynamic bodies up to this mass that block a Move are pushed along at
    // the controller's pace (a crate, a ball); heavier ones just block.
    float pushMassLimit = 10.f;

    // Moves by `motion` (world space, metres) and reports what blocked it.
    CollisionFlags Move(const glm::vec3& motion);
    // Moves at `speed` (m/s, horizontal) for this frame, with gravity; true when grounded.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Actual motion of the last Move divided by the frame time.
    glm::vec3 velocity() const { return velocity_; }

    Rigidbody* attachedRigidbody() const override { return nullptr; }
    ColliderShape shape() const override;

private:
    void PushBlockers(const glm::vec3& motion);
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.f};
    float simpleFall_ = 0.f;
};

}  // namespace engine
