#pragma once
// Physics: queries against the current runtime's physics world and its
// settings. Queries see the world as the transforms place it at the moment
// of the call (autoSyncTransforms); without any collider nothing is hit.
// Ray-like queries ignore triggers unless asked, never report a collider the
// ray starts inside, and skip disabled colliders and inactive objects.
//
// One world serves the loaded scene together with the objects that survive
// scene loads, so a persistent player keeps its body and walks on the new
// level. The step runs after every FixedUpdate with the fixed time step,
// followed by the trigger and collision callbacks in a stable order.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

struct Ray;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction : uint8_t {
    UseGlobal,  // Physics::queriesHitTriggers decides
    Ignore,
    Collide,
};

// One collider met by a query; the pointers are valid until the end of the frame.
struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's body, if any
    // The body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer except "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = LayerMask::kEverything;

    // Default for QueryTriggerInteraction::UseGlobal; false: triggers are ignored.
    static bool queriesHitTriggers;
    // Queries first bring the world up to date with the transforms. Turning
    // it off makes queries cheaper; SyncTransforms() then updates on demand.
    static bool autoSyncTransforms;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::optional<RaycastHit> RaycastClosest(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The first collider between two points.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Sweeps a sphere along the ray; colliders it starts inside are not reported.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // A capsule between the centres of its two end spheres.
    static std::vector<Collider*> OverlapCapsule(
        const glm::vec3& point0, const glm::vec3& point1, float radius, uint32_t layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckCapsule(const glm::vec3& point0, const glm::vec3& point1, float radius,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The two colliders pass through each other and raise no callbacks.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // Layer-pair matrix; applies to contacts, triggers and controller moves.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static void SyncTransforms();
    // Installs the physics step into the current runtime if it is missing.
    // Colliders and bodies call it themselves; calling it again does nothing.
    static void EnsureSystem();
};

}  // namespace engine
