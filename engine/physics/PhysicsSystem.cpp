/*
 * Hands each fixed step to the PhysicsWorld it owns and gives access to the current runtime's
 * instance.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<detail::PhysicsWorld>()) {}
// Defined here because deleting the world needs its full type, which the header only declares.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
    world_->Step(dt);
}

PhysicsCounts PhysicsSystem::counts() const {
    return world_->Counts();
}

PhysicsSystem* PhysicsSystem::Find() {
    if (!Runtime::HasCurrent()) return nullptr;
    return Runtime::Current().GetSystem<PhysicsSystem>();
}

PhysicsSystem& PhysicsSystem::Ensure() {
    if (PhysicsSystem* s = Find()) return *s;
    return Runtime::Current().AddSystem<PhysicsSystem>();
}

}  // namespace engine
