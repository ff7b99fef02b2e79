#pragma once
// PhysicsSystem: the runtime's physics module. It owns the world, runs the
// physics step in the fixed step (after every behaviour's FixedUpdate) and
// then delivers trigger and collision callbacks. It is installed by the
// first collider or body (Physics::EnsureSystem), so apps and tests need do
// nothing; settings (gravity, layer matrix) live with it, per runtime.
#include <cstddef>
#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

// What the world holds, for tests and the benchmarks.
struct PhysicsCounts {
    size_t colliders = 0, bodies = 0, objects = 0;  // live
    size_t bulletObjects = 0;                       // in the simulation
    size_t contactPairs = 0, triggerPairs = 0;
    size_t contactPoints = 0;                       // touching at the last step
    size_t broadphasePairs = 0, manifolds = 0;      // Bullet's own
    // Ever made (live + kept for reuse): flat while things go off and on.
    size_t slotsMade = 0, bodySlotsMade = 0, objectsMade = 0;
};

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void FixedStep(float dt) override;

    detail::PhysicsWorld& world() { return *world_; }
    PhysicsCounts counts() const;

    // The current runtime's system, or null.
    static PhysicsSystem* Find();
    static PhysicsSystem& Ensure();

private:
    std::unique_ptr<detail::PhysicsWorld> world_;
};

}  // namespace engine
