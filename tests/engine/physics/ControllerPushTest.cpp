/*
 * Walks a character controller into a crate standing on a floor and compares how far both have
 * moved after two seconds. The scene is built anew in its own Runtime for each mass. Which outcome
 * is expected follows from comparing the mass with the controller's pushMassLimit.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

using namespace physics_test;

namespace {

// The controller walks into a crate ahead of it: a light one slides away at
// its pace, a heavy one stops it.
TEST(ControllerPushTest, LightBodiesArePushedAlongHeavyOnesBlock) {
    // The two masses must lie on either side of pushMassLimit, or one of the branches below is
    // never run.
    for (const float mass : {2.f, 200.f}) {
        SCOPED_TRACE(mass);
        Runtime rt;
        auto& floor = GameObject::Create("floor");
        floor.transform().localPosition = {0, -0.5f, 0};
        floor.AddComponent<BoxCollider>().size = {40, 1, 40};
        auto& crate = GameObject::Create("crate");
        crate.transform().localPosition = {0, 0.3f, -1.f};
        crate.AddComponent<BoxCollider>().size = glm::vec3(0.6f);
        crate.AddComponent<Rigidbody>().mass = mass;
        auto& walker = GameObject::Create("walker");
        auto& cc = walker.AddComponent<CharacterController>();
        cc.height = 1.8f;
        cc.radius = 0.3f;
        // Half the height, which puts the feet at the object's origin, level with the floor's top
        // at y = 0.
        cc.center = {0, 0.9f, 0};
        cc.skinWidth = 0.02f;
        rt.Step(1.f / 60.f);
        for (int i = 0; i < 120; ++i) {
            cc.SimpleMove({0, 0, -2.f});
            rt.Step(1.f / 60.f);
        }
        const float crateZ = crate.transform().position().z;
        if (mass < cc.pushMassLimit) {
            EXPECT_LT(crateZ, -2.5f);
            EXPECT_LT(walker.transform().position().z, -1.5f);
        } else {
            EXPECT_NEAR(crateZ, -1.f, 0.05f);
            // The crate's near face is at z = -0.7, so a walker of radius 0.3 is stopped at about
            // -0.4.
            EXPECT_GT(walker.transform().position().z, -0.45f);
        }
    }
}

}  // namespace
