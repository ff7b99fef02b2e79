/*
 * Turns calls on the component into work on a Bullet body. Velocity, force and sleep calls fetch
 * the body through Live, so changed fields are applied before Bullet acts; without a body,
 * velocity writes wait in the pending fields and forces are dropped. Moves take another path: the
 * target is stored in the slot, and the pose getters report it ahead of the transform.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
btVector3 Bt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
glm::vec3 Glm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Covers destruction while still registered, so the world is told before the component's
    // memory goes away.
    if (slot_) slot_->world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem::Ensure().world().Register(*this);
}

void Rigidbody::OnDisable() {
    if (slot_) slot_->world->Unregister(*this);
}

// The Bullet body with the current field values applied; null while the
// component is disabled or its object inactive.
static btRigidBody* Live(const Rigidbody& rb, detail::BodySlot* slot) {
    if (!slot) return nullptr;
    // Prepare takes a mutable reference, hence the cast: even a const query such as velocity() can
    // push changed fields into Bullet.
    return slot->world->Prepare(const_cast<Rigidbody&>(rb));
}

glm::vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = Live(*this, slot_)) return Glm(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    btRigidBody* b = Live(*this, slot_);
    if (!b) {
        pendingVelocity_ = v;
        return;
    }
    // A kinematic body drops the value; it is not kept in pendingVelocity_ for later.
    if (b->isKinematicObject()) return;
    b->setLinearVelocity(Bt(v));
    // Setting a velocity does not wake a Bullet body, so a non-zero one must do it here; writing
    // zero lets a sleeping body sleep on.
    if (v != glm::vec3(0.f)) b->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Live(*this, slot_)) return Glm(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    btRigidBody* b = Live(*this, slot_);
    if (!b) {
        pendingAngularVelocity_ = w;
        return;
    }
    if (b->isKinematicObject()) return;
    b->setAngularVelocity(Bt(w));
    if (w != glm::vec3(0.f)) b->activate(true);
}

glm::vec3 Rigidbody::position() const {
    // A stored move target wins, so position() right after MovePosition already returns the new
    // place.
    if (slot_ && slot_->movePosition) return *slot_->movePosition;
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (slot_ && slot_->moveRotation) return *slot_->moveRotation;
    return transform().rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    const glm::vec3 com = slot_ ? slot_->world->BodyCenterOffset(*this) : glm::vec3(0.f);
    // The offset is in the body's own axes and must be turned first: offset (0,1,0) on a body at
    // (5,0,0) turned 90 degrees about z gives (4,0,0).
    return position() + rotation() * com;
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (!slot_) return;
    slot_->movePosition = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (!slot_) return;
    slot_->moveRotation = glm::normalize(q);
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
    btRigidBody* b = Live(*this, slot_);
    if (!b || b->isKinematicObject() || f == glm::vec3(0.f)) return;
    // The floor keeps the scale positive when mass is set to zero or below.
    const float m = std::max(mass, 1e-4f);
    // With mass 2 and f = (10,0,0), Force accelerates by 5 and Acceleration by 10, while Impulse
    // adds 5 to the velocity and VelocityChange adds 10.
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(Bt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(Bt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(Bt(f));
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves;
            // setLinearVelocity does not, so it is multiplied in to leave an axis with factor 0
            // unchanged.
            b->setLinearVelocity(b->getLinearVelocity() + Bt(f) * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
    btRigidBody* b = Live(*this, slot_);
    if (!b || b->isKinematicObject() || t == glm::vec3(0.f)) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(Bt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(Bt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Mass-independent: scale by the inertia so the result is an angular acceleration.
            const btVector3 inertiaScaled = b->getInvInertiaTensorWorld().inverse() * Bt(t);
            // Inertia 3 and a wanted 2 rad/s² need torque 6; a velocity change is added directly
            // and needs no inertia.
            if (mode == ForceMode::Acceleration)
                b->applyTorque(inertiaScaled);
            else
                b->setAngularVelocity(b->getAngularVelocity() + Bt(t) * b->getAngularFactor());
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    btRigidBody* b = Live(*this, slot_);
    if (!b || b->isKinematicObject() || f == glm::vec3(0.f)) return;
    // Bullet expects the lever arm from the centre of mass in world axes, not a world point.
    const btVector3 rel = Bt(point) - b->getCenterOfMassPosition();
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(Bt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(Bt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(Bt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse so that an off-centre push also turns the body: mass 2 and f
            // of length 3 give impulse 6, which changes the centre's velocity by 3.
            b->applyImpulse(Bt(f * m), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Live(*this, slot_);
    if (!b || b->isKinematicObject()) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // Velocities are cleared first so the body does not resume its old motion on waking.
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Live(*this, slot_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Live(*this, slot_);
    return b && !b->isKinematicObject() && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
