#pragma once
// PhysicsSystem: the runtime's physics module. It owns the world, runs the
// physics step in the fixed step (after every behaviour's FixedUpdate) and
// then delivers trigger and collision callbacks. It is installed by the
// first collider or body (Physics::EnsureSystem), so apps and tests need do
// nothing; settings (gravity, layer matrix) live with it, per runtime.
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float dt) override;

    detail::PhysicsWorld& world() { return *world_; }

    // The current runtime's system, or null.
    static PhysicsSystem* Find();
    static PhysicsSystem& Ensure();

private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
