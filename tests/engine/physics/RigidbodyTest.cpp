#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsSystem.h"

using namespace physics_test;

namespace {

// Floor top at y = 0.
GameObject& Floor() {
    GameObject& go = GameObject::Create("floor");
    go.transform().localPosition = {0, -0.5f, 0};
    go.AddComponent<BoxCollider>().size = {40, 1, 40};
    return go;
}

TEST_F(PhysicsTest, KinematicBodyUnderAMovingHoldPointMovesWithItAndDoesNotFall) {
    Floor();
    GameObject& hand = GameObject::Create("holdPoint");
    hand.transform().localPosition = {0, 1.5f, 0};
    GameObject& bag = Box("bag", {0, 0, 0}, glm::vec3(0.4f), &hand.transform());
    Rigidbody& rb = Body(bag, true);
    for (int i = 0; i < 50; ++i) {
        hand.transform().localPosition += glm::vec3(0.05f, 0.f, -0.02f);
        Steps(1);
    }
    EXPECT_NEAR(bag.transform().position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(bag.transform().position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(bag.transform().position().z, -1.0f, 1e-4f);
    // Rays see it where the hand is now, not where the last step left it.
    hand.transform().localPosition = {10, 1.5f, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, &rb);
}

TEST_F(PhysicsTest, ImpulseMovesADynamicBodyThatThenComesToRestOnTheFloor) {
    Floor();
    GameObject& crate = Box("crate", {0, 2, 0}, glm::vec3(0.5f));
    Rigidbody& rb = Body(crate);
    rb.mass = 2.f;
    rb.AddForce({3.f, 4.f, 0.f}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 1.5f, 1e-4f);  // impulse / mass, at once
    Steps(10);
    EXPECT_GT(crate.transform().position().x, 0.2f);
    Steps(250);
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_GT(crate.transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    const struct {
        ForceMode mode;
        float expect;  // velocity after one 0.02 s step for (1, 0, 0) on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 0.01f},
        {ForceMode::Acceleration, 0.02f},
        {ForceMode::Impulse, 0.5f},
        {ForceMode::VelocityChange, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Runtime local;
        Rigidbody& rb = Body(Ball("ball", {0, 0, 0}));
        rb.mass = 2.f;
        rb.useGravity = false;
        rb.AddForce({1, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expect, 1e-4f);
    }
}

TEST_F(PhysicsTest, SettingVelocityAndKinematicTakeEffectAtOnce) {
    GameObject& ball = Ball("ball", {0, 10, 0});
    Rigidbody& rb = Body(ball);
    Steps(25);
    const float fallen = ball.transform().position().y;
    EXPECT_LT(fallen, 9.f);
    rb.isKinematic = true;
    rb.SetVelocity(glm::vec3(0.f));
    EXPECT_EQ(rb.velocity(), glm::vec3(0.f));
    Steps(25);
    EXPECT_FLOAT_EQ(ball.transform().position().y, fallen);
    // Released and thrown: the new velocity counts from the very next step.
    rb.isKinematic = false;
    rb.SetVelocity({0, 0, 0});
    rb.AddForce({0, 0, -5}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().z, -5.f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(ball.transform().position().z, -0.1f, 1e-3f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    Rigidbody& rb = Body(Ball("ball", {0, 0, 0}));
    rb.useGravity = false;
    rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    rb.AddForce({5, 5, 0}, ForceMode::VelocityChange);
    rb.AddTorque({0, 10, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FLOAT_EQ(rb.transform().position().x, 0.f);
    EXPECT_GT(rb.transform().position().y, 0.5f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.f, 1e-5f);
    rb.constraints = RigidbodyConstraints::None;
    rb.AddForce({5, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_GT(rb.transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, DynamicBodyUnderAParentWritesItsWorldPose) {
    GameObject& shelf = GameObject::Create("shelf");
    shelf.transform().localPosition = {5, 0, 0};
    shelf.transform().localScale = glm::vec3(2.f);
    GameObject& can = Ball("can", {0, 0, 0}, 0.1f);
    can.transform().SetParent(&shelf.transform(), false);
    can.transform().localPosition = {0, 1, 0};  // world (5, 2, 0)
    Body(can).useGravity = false;
    can.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Steps(50);
    EXPECT_NEAR(can.transform().position().x, 6.f, 1e-3f);
    EXPECT_NEAR(can.transform().position().y, 2.f, 1e-4f);
}

TEST_F(PhysicsTest, BodyRestingOnAColliderFallsWhenTheColliderGoes) {
    GameObject& table = Box("table", {0, 1, 0}, {2, 0.2f, 2});
    Floor();
    GameObject& cup = Box("cup", {0, 1.3f, 0}, glm::vec3(0.2f));
    Body(cup);
    Steps(300);  // long enough to fall asleep
    EXPECT_NEAR(cup.transform().position().y, 1.2f, 0.02f);
    table.GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(100);
    EXPECT_NEAR(cup.transform().position().y, 0.1f, 0.02f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBody) {
    Floor();
    GameObject& bag = GameObject::Create("bag");
    bag.transform().localPosition = {0, 3, 0};
    Rigidbody& rb = Body(bag);
    Box("left", {-0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, &bag.transform());
    Box("right", {0.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, &bag.transform());
    Steps(200);
    // It lands on both feet as one piece, level, with the parent between them.
    EXPECT_NEAR(bag.transform().position().y, 0.2f, 0.02f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.f, 0.05f);
    EXPECT_NEAR(GameObject::Find("left")->transform().position().y, 0.2f, 0.02f);
    EXPECT_NEAR(GameObject::Find("right")->transform().position().y, 0.2f, 0.02f);
}

// Boxes standing a few centimetres apart are paired by the broadphase (its
// bounds are padded) but hold no contact storage between them; it is made
// when they meet and given back when they part, and they are told of both.
TEST_F(PhysicsTest, NeighboursApartHoldNoContactStorageUntilTheyMeet) {
    Floor();
    std::vector<GameObject*> row;
    for (int i = 0; i < 4; ++i) row.push_back(&Box("b" + std::to_string(i), {0.5f * float(i), 0.2f, 0}, glm::vec3(0.4f)));
    for (GameObject* b : row) Body(*b);
    Log(*row[0]);
    const struct {
        const char* what;
        float gap;  // between the first box and the second
        size_t manifolds;
        size_t enters, exits;  // the first box told of the second
    } phases[] = {
        {"apart", 0.1f, 4, 0, 0},
        {"pushed together", 0.f, 5, 1, 0},
        {"apart again", 0.1f, 4, 0, 1},
    };
    for (const auto& p : phases) {
        SCOPED_TRACE(p.what);
        Take();
        row[0]->transform().SetPosition({0.5f - 0.4f - p.gap, 0.2f, 0});
        Steps(10);
        const PhysicsCounts c = PhysicsSystem::Ensure().counts();
        // Each box has its pair with the floor; neighbours are paired too.
        EXPECT_GE(c.broadphasePairs, 7u);
        EXPECT_EQ(c.manifolds, p.manifolds);
        EXPECT_EQ(Count("b0:CollisionEnter:b1"), p.enters);
        EXPECT_EQ(Count("b0:CollisionExit:b1"), p.exits);
    }
}

// A heap of boxes three high settles on its layers: nothing sinks into the
// box below or through it, whichever pairs touch.
TEST_F(PhysicsTest, AHeapOfBoxesRestsOnItsLayers) {
    Floor();
    std::vector<std::pair<Transform*, float>> boxes;  // with the height it should rest at
    for (int layer = 0; layer < 3; ++layer)
        for (int cell = 0; cell < 9; ++cell) {
            const float rest = 0.2f + 0.4f * float(layer);
            GameObject& b = Box("b" + std::to_string(layer * 9 + cell),
                                {0.42f * float(cell % 3), rest + 0.01f * float(layer + 1), 0.42f * float(cell / 3)},
                                glm::vec3(0.4f));
            Body(b);
            boxes.emplace_back(&b.transform(), rest);
        }
    Steps(150);
    for (const auto& [t, rest] : boxes) {
        SCOPED_TRACE(t->gameObject().name);
        EXPECT_NEAR(t->position().y, rest, 0.02f);
        EXPECT_GT(std::abs(t->rotation().w), 0.999f);  // still upright
    }
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
    auto run = [this] {
        Runtime local;
        Floor();
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 8; ++i) {
            GameObject& b =
                Box("b" + std::to_string(i), {0.3f * float(i % 3), 1.f + 0.6f * float(i), 0.1f * float(i)},
                    glm::vec3(0.5f));
            bodies.push_back(&Body(b));
        }
        bodies[0]->AddForce({2, 0, 1}, ForceMode::Impulse);
        local.RunFor(3.f);
        std::vector<float> out;
        for (auto* b : bodies) {
            const glm::vec3 p = b->transform().position();
            const glm::quat q = b->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, GravityIsSettable) {
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.f, -9.81f, 0.f));
    Physics::SetGravity({0, 0, 0});
    Rigidbody& rb = Body(Ball("ball", {0, 5, 0}));
    Steps(20);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5.f);
    Physics::SetGravity({0, 9.81f, 0});
    Steps(20);
    EXPECT_GT(rb.transform().position().y, 5.1f);
}

}  // namespace

// What hangs off a falling body is where the body is as soon as the step
// ends, before anything syncs again: with queries not syncing first, a thin
// collider beside the body is met right at its transform. A loose body
// whose only collider is its own solid one is the case the step shortcuts.
TEST_F(PhysicsTest, CollidersHangingOffAFallingBodyFollowItWithinTheStep) {
    enum class Extra { OwnTrigger, ChildSolid, ChildTrigger, None };
    for (Extra extra : {Extra::OwnTrigger, Extra::ChildSolid, Extra::ChildTrigger, Extra::None}) {
        SCOPED_TRACE(int(extra));
        Runtime local;
        GameObject& go = Box("faller", {0, 5, 0});
        Body(go);
        // A thin slab 3 m to the side (on the body, or the body itself when none).
        BoxCollider* slab = nullptr;
        if (extra == Extra::OwnTrigger) {
            slab = &go.AddComponent<BoxCollider>();
            slab->center = {3, 0, 0};
            slab->isTrigger = true;
        } else if (extra != Extra::None) {
            GameObject& child = Box("slab", {3, 0, 0}, glm::vec3(1.f), &go.transform());
            slab = child.GetComponent<BoxCollider>();
            slab->isTrigger = extra == Extra::ChildTrigger;
        } else {
            slab = go.GetComponent<BoxCollider>();
        }
        slab->size = {1.f, 0.02f, 1.f};
        if (extra == Extra::None) slab->center = {3, 0, 0};
        Steps(30);
        Physics::autoSyncTransforms = false;
        const glm::vec3 at = slab->transform().position() + (extra == Extra::ChildSolid || extra == Extra::ChildTrigger
                                                                  ? glm::vec3(0.f)
                                                                  : glm::vec3(3, 0, 0));
        RaycastHit hit;
        const bool met = Physics::Raycast(at - glm::vec3(0, 0, 5), {0, 0, 1}, hit, 10.f, Physics::kAllLayers,
                                          QueryTriggerInteraction::Collide);
        Physics::autoSyncTransforms = true;
        EXPECT_LT(at.y, 4.f) << "the body did not fall";
        ASSERT_TRUE(met) << "nothing at the slab's place: it stayed where the last sync left it";
        EXPECT_EQ(hit.collider, slab);
    }
}
