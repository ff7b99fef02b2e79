#pragma once
// Collider: the shape an object has for physics. A collider joins the
// simulation while it is enabled and its object is active; otherwise it takes
// part in nothing (no contacts, no query hits). It follows its object's world
// pose, scale and parent chain; without a Rigidbody on its object or an
// ancestor it is a static collider that may still be moved by its transform.
// With one, it is part of that body. Triggers detect overlaps instead of
// blocking: they report OnTriggerEnter/Stay/Exit when at least one side has
// a Rigidbody (kinematic counts) or is a CharacterController.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody;

namespace detail {
struct ColliderSlot;
class PhysicsWorld;
}  // namespace detail

// Plain description of a collider's shape in its object's local space.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};  // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.f;   // capsule, end to end
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;

    // The live Rigidbody on this object or the nearest ancestor; null when static.
    virtual Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the transform places it now.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;
    // Stable creation order; physics uses it to order callbacks.
    uint64_t colliderId() const { return id_; }

    // Registration with the physics world; subclasses cannot opt out.
    void OnEnable() final;
    void OnDisable() final;

protected:
    detail::ColliderSlot* physicsSlot() const { return slot_; }

private:
    friend class detail::PhysicsWorld;
    uint64_t id_ = 0;
    detail::ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
