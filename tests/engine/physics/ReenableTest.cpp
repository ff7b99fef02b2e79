// Colliders and bodies going off and on again (passengers come and go all
// game long): what comes back is what the object is now, the storage it
// leaves is reused by whatever comes next, and nothing is left behind.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsSystem.h"

using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

PhysicsCounts Counts() {
    return PhysicsSystem::Ensure().counts();
}

// The same colliders, bodies and objects live, in Bullet's world too.
void ExpectSameLive(const PhysicsCounts& now, const PhysicsCounts& then) {
    EXPECT_EQ(now.colliders, then.colliders);
    EXPECT_EQ(now.bodies, then.bodies);
    EXPECT_EQ(now.objects, then.objects);
    EXPECT_EQ(now.bulletObjects, then.bulletObjects);
}

// A kinematic crate (1 m box, top at y = 1) that goes off, is changed while
// off, and comes back. While it is off a small ball takes the storage it left.
class ReenableTest : public PhysicsTest {
protected:
    GameObject& Crate() {
        GameObject& crate = Box("crate", {0, 0.5f, -5});
        Body(crate, true);
        Log(crate);
        return crate;
    }
    // A ball dropped from above (x, -5) after a second: where it is.
    float DropOnto(float x) {
        GameObject& ball = Ball("dropped", {x, 3.f, -5}, 0.25f);
        Body(ball);
        Log(ball);
        Steps(60);
        return ball.transform().position().y;
    }
};

TEST_F(ReenableTest, ComesBackAsItIsNowAndWhatTookItsStorageIsItself) {
    const struct {
        const char* what;
        void (*change)(GameObject& crate);
        float probeX;       // where a ray down and a dropped ball meet it
        bool leftItsPlace;  // nothing is met where it stood
        uint32_t missMask;  // a layer mask whose rays pass it
        bool solid;
    } cases[] = {
        {"moved", [](GameObject& c) { c.transform().localPosition = glm::vec3(3, 0.5f, -5); }, 3.f, true,
         0u, true},
        {"resized", [](GameObject& c) { c.GetComponent<BoxCollider>()->size = {4, 1, 1}; }, 1.5f, false,
         0u, true},
        {"on another layer", [](GameObject& c) { c.layer = 8; }, 0.f, false, ~(1u << 8), true},
        {"made a trigger", [](GameObject& c) { c.GetComponent<BoxCollider>()->isTrigger = true; }, 0.f,
         false, 0u, false},
    };
    const struct {
        const char* how;
        void (*set)(GameObject& crate, bool on);
    } ways[] = {
        {"object deactivated", [](GameObject& c, bool on) { c.SetActive(on); }},
        {"components disabled",
         [](GameObject& c, bool on) {
             c.GetComponent<BoxCollider>()->SetEnabled(on);
             c.GetComponent<Rigidbody>()->SetEnabled(on);
         }},
    };
    for (const auto& way : ways)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.how);
            Runtime local;
            GameObject& crate = Crate();
            Steps(2);
            way.set(crate, false);
            Steps(1);
            c.change(crate);
            // Takes the slot and object the crate gave back.
            Ball("newcomer", {-3, 0.5f, -5}, 0.25f);
            Steps(1);
            way.set(crate, true);
            Take();

            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({-3, 5, -5}, {0, -1, 0}, hit));
            EXPECT_EQ(hit.collider->name(), "newcomer");
            EXPECT_NEAR(hit.point.y, 0.75f, 1e-3f);
            if (c.leftItsPlace) {
                EXPECT_FALSE(Physics::Raycast({0, 5, -5}, {0, -1, 0}, hit));
            }

            const bool rayHits = Physics::Raycast({c.probeX, 5, -5}, {0, -1, 0}, hit);
            EXPECT_EQ(rayHits, c.solid);
            if (rayHits) {
                EXPECT_EQ(hit.collider->name(), "crate");
                EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
            }
            if (c.missMask) {
                EXPECT_FALSE(Physics::Raycast({c.probeX, 5, -5}, {0, -1, 0}, 10.f, c.missMask));
            }
            if (!c.solid) {
                ASSERT_TRUE(Physics::Raycast({c.probeX, 5, -5}, {0, -1, 0}, hit, 10.f, Physics::kAllLayers,
                                             QueryTriggerInteraction::Collide));
                EXPECT_EQ(hit.collider->name(), "crate");
            }

            const float y = DropOnto(c.probeX);
            if (c.solid) {
                EXPECT_NEAR(y, 1.25f, 0.05f);  // resting on its top
                EXPECT_EQ(Count("dropped:CollisionEnter:crate"), 1u);
                EXPECT_EQ(Count("crate:CollisionEnter:dropped"), 1u);
            } else {
                EXPECT_LT(y, 0.f);  // fell through, noticed on the way
                EXPECT_EQ(Count("crate:TriggerEnter:dropped"), 1u);
                EXPECT_EQ(Count("dropped:TriggerExit:crate"), 1u);
            }
        }
}

TEST_F(ReenableTest, GoingOffAndOnReusesItsStorage) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = Crate();
    GameObject& sensor = Box("sensor", {0, 0, 0}, glm::vec3(1.2f), &crate.transform());
    sensor.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& bag = Ball("bag", {0, 2, -5}, 0.2f);
    Body(bag);
    Steps(1);
    crate.SetActive(false);
    Steps(1);
    crate.SetActive(true);
    Steps(1);
    const PhysicsCounts first = Counts();
    for (int i = 0; i < 30; ++i) {
        crate.SetActive(false);
        Steps(1);
        crate.SetActive(true);
        Steps(1);
    }
    const PhysicsCounts now = Counts();
    ExpectSameLive(now, first);
    EXPECT_EQ(now.slotsMade, first.slotsMade);
    EXPECT_EQ(now.bodySlotsMade, first.bodySlotsMade);
    EXPECT_EQ(now.objectsMade, first.objectsMade);
}

TEST_F(ReenableTest, DestroyedWhileOffLeavesNothingBehind) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& visitor = Ball("visitor", {0, 0.5f, -5}, 0.25f);
    Body(visitor, true);
    Steps(1);
    const PhysicsCounts before = Counts();

    // A body with a solid box and a trigger round it, the visitor inside both.
    GameObject& crate = Crate();
    GameObject& sensor = Box("sensor", {0, 0, 0}, glm::vec3(2.f), &crate.transform());
    sensor.GetComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    EXPECT_GT(Counts().triggerPairs, before.triggerPairs);
    crate.SetActive(false);
    Steps(1);
    Destroy(crate);
    Steps(2);

    const PhysicsCounts after = Counts();
    ExpectSameLive(after, before);
    EXPECT_EQ(after.triggerPairs, before.triggerPairs);
    EXPECT_EQ(after.contactPairs, before.contactPairs);
    // And what is left still works.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, -5}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "visitor");
}

// Several visitors coming and going through one trigger in overlapping steps:
// each pair's enter, stays and exit stay its own.
TEST_F(PhysicsTest, VisitorsInterleavingThroughATrigger) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(2.f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Log(zone);
    GameObject* v[3];
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        v[i] = &Ball(names[i], {5.f + float(i), 0, 0}, 0.2f);
        Body(*v[i], true);
    }
    auto in = [&](int i) { v[i]->transform().localPosition = glm::vec3(0.5f * float(i) - 0.5f, 0, 0); };
    auto out = [&](int i) { v[i]->transform().localPosition = glm::vec3(5.f + float(i), 0, 0); };
    Steps(1);
    EXPECT_EQ(Take(), Lines{});
    in(1);
    Steps(1);
    EXPECT_EQ(Take(), Lines{"zone:TriggerEnter:b"});
    in(0);
    in(2);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:a", "zone:TriggerEnter:c", "zone:TriggerStay:b"}));
    out(1);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:b", "zone:TriggerStay:a", "zone:TriggerStay:c"}));
    out(0);
    in(1);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:a", "zone:TriggerEnter:b", "zone:TriggerStay:c"}));
    out(1);
    out(2);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:b", "zone:TriggerExit:c"}));
    Steps(1);
    EXPECT_EQ(Take(), Lines{});
}

}  // namespace
