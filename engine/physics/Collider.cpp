/*
 * Ties a collider to the physics world and works out its body and world box. Enabling registers
 * it, disabling unregisters it through its slot, and destruction also drops the ignores kept under
 * its id. The box is computed from shape() and the transform at each call, so it needs no
 * registration.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
std::atomic<uint64_t> gNextColliderId{1};
}

Collider::Collider() : id_(gNextColliderId++) {}

Collider::~Collider() {
    if (slot_) slot_->world->Forget(*this);
    // Done by id and apart from the slot, which may be null by now. The runtime is checked first
    // because a collider can outlive it.
    if (Runtime::HasCurrent())
        if (PhysicsSystem* sys = PhysicsSystem::Find()) sys->world().DropIgnores(id_);
}

void Collider::OnEnable() {
    PhysicsSystem::Ensure().world().Register(*this);
}

void Collider::OnDisable() {
    if (slot_) slot_->world->Unregister(*this);
}

// Climbs from this object to the root and takes the first enabled body; inactive objects and
// disabled bodies are passed over, not treated as the end.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        for (Rigidbody* rb : go.GetComponents<Rigidbody>())
            if (rb->enabled()) return rb;
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShape d = shape();
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 sc = glm::abs(scale);
    const glm::mat3 rot = glm::mat3_cast(t.rotation());
    glm::mat3 absRot;
    // With absolute axes, half extents turn straight into the enclosing box: halves (1, 0.5, 0.5)
    // turned 45 degrees about Y reach about 1.06 along X.
    for (int c = 0; c < 3; ++c) absRot[c] = glm::abs(rot[c]);
    // A controller stays upright, so the object's rotation is left out, also for the centre
    // offset. Its height is at least two radii.
    if (dynamic_cast<const CharacterController*>(this)) {
        const float r = d.radius * std::max(sc.x, sc.z);
        const float h = std::max(d.height * sc.y, 2.f * r);
        return Bounds::FromCenterSize(t.position() + d.center * scale, glm::vec3(2.f * r, h, 2.f * r));
    }
    const glm::vec3 center = t.TransformPoint(d.center);
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            return Bounds::FromCenterSize(center, 2.f * (absRot * (glm::abs(d.size) * sc * 0.5f)));
        case ColliderShape::Kind::Sphere: {
            const float r = d.radius * std::max(sc.x, std::max(sc.y, sc.z));
            return Bounds::FromCenterSize(center, glm::vec3(2.f * r));
        }
        case ColliderShape::Kind::Capsule: {
            const int a = std::clamp(d.direction, 0, 2);
            const float r = d.radius * std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
            // Half the straight part between the caps: height 2 and radius 0.5 give 0.5. It stops
            // at 0, where the capsule is a sphere.
            const float halfSeg = std::max(d.height * sc[a] * 0.5f - r, 0.f);
            return Bounds::FromCenterSize(center, 2.f * (absRot[a] * halfSeg + glm::vec3(r)));
        }
    }
    return Bounds::FromCenterSize(center, glm::vec3(0.f));
}

}  // namespace engine
