#pragma once
// Rigidbody: makes its object (with the colliders on it and on its children)
// one simulated body. A dynamic body moves under gravity, forces and contacts
// and writes its world pose back to its transform after every physics step.
// A kinematic body is moved only by its transform (a held object parented
// under a hold point moves with it) or MovePosition, and pushes dynamic
// bodies out of its way. Field changes (isKinematic, mass, gravity, drag,
// constraints) and velocity writes take effect at once: the next operation,
// query or step sees them. A disabled Rigidbody counts as absent.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

namespace detail {
struct BodySlot;
class PhysicsWorld;
}  // namespace detail

// How AddForce and AddTorque read their vector.
enum class ForceMode : uint8_t {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2 regardless of mass, over the next step
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time regardless of mass, at once
};

// Axes a body may not move along (world) or turn about; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~uint32_t(a) & uint32_t(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (uint32_t(set) & uint32_t(flags)) != 0;
}

class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.f;
    float drag = 0.f;  // linear slow-down per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second around each world axis.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // The body's pose as physics sees it (its transform's pose between steps).
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;

    // Kinematic: moves to the pose during the next step, sweeping dynamic
    // bodies along. Dynamic: placed there before the next step.
    void MovePosition(const glm::vec3& worldPosition);
    void MoveRotation(const glm::quat& worldRotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches or pushes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::BodySlot* slot_ = nullptr;
    // Values set before the body exists in the world.
    glm::vec3 pendingVelocity_{0.f};
    glm::vec3 pendingAngularVelocity_{0.f};
};

}  // namespace engine
