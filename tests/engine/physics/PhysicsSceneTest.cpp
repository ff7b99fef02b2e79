/*
 * Follows bodies and a character controller through changes of their surroundings: a scene load,
 * being picked up and thrown, falling asleep, and having the body switched off. Each test makes
 * one change at a time, steps the simulation, and checks positions, states or journal lines before
 * the next. Later stages start from the state the earlier ones left, so their order matters.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, SurvivorsKeepTheirBodiesAcrossSceneLoads) {
    auto level = [this](float floorY) {
        // Captures floorY by value, as the loader runs after the outer call has returned.
        return [this, floorY](Scene&) {
            GameObject& floor = Box("floor", {0, floorY - 0.5f, 0}, {20, 1, 20});
            GameObject& zone = Box("zone", {0, 1, 0}, glm::vec3(4.f));
            zone.GetComponent<BoxCollider>()->isTrigger = true;
            Log(zone);
            (void)floor;
        };
    };
    rt.LoadSceneNow("cabin", level(0.f));
    GameObject& player = GameObject::Create("player");
    player.tag = "Player";
    auto& cc = player.AddComponent<CharacterController>();
    cc.center = {0, 1, 0};
    Log(player);
    DontDestroyOnLoad(player);
    for (int i = 0; i < 10; ++i) {
        cc.Move({0, -0.1f, 0});
        Steps(1);
    }
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_EQ(Count("player:TriggerEnter:zone"), 1u);
    // Clears the first zone's enter, so that both the empty check after the load and the second
    // count concern the new scene alone.
    Take();

    // The new level's floor is lower; the old one is gone, and nobody hears
    // about triggers that vanished with their scene.
    rt.LoadSceneNow("galley", level(-2.f));
    EXPECT_EQ(Take(), Lines{});
    // 40 moves of 0.1 m ask for 4 m, twice the drop to the new floor, so the controller must be
    // stopped by it.
    for (int i = 0; i < 40; ++i) {
        cc.Move({0, -0.1f, 0});
        Steps(1);
    }
    EXPECT_NEAR(player.transform().position().y, -2.f + cc.skinWidth, 1e-3f);
    EXPECT_EQ(Count("player:TriggerEnter:zone"), 1u);
    RaycastHit hit;
    // Cast at x = z = 5, clear of the player and the zone but within the floor's 10 m half width;
    // the old floor at y = 0 would be met first if it were still there.
    ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, -2.f, 1e-3f);
}

// The way the game carries things: kinematic under a hold point with its
// colliders turned into triggers, then let go and thrown.
TEST_F(PhysicsTest, HeldObjectFollowsTheHandAndFliesWhenThrown) {
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject& player = GameObject::Create("player");
    auto& cc = player.AddComponent<CharacterController>();
    cc.center = {0, 1, 0};
    GameObject& hand = GameObject::Create("holdPoint", &player.transform());
    hand.transform().localPosition = {0, 1.2f, -0.8f};
    GameObject& bag = Box("bag", {3, 0.25f, 0}, glm::vec3(0.5f));
    Rigidbody& rb = Body(bag);
    Steps(5);

    // Pick.
    rb.SetVelocity(glm::vec3(0.f));
    // Made kinematic before it is parented, so the simulation no longer moves the bag and it can
    // follow the hand.
    rb.isKinematic = true;
    bag.transform().SetParent(&hand.transform(), false);
    bag.transform().localPosition = glm::vec3(0.f);
    auto* box = bag.GetComponent<BoxCollider>();
    box->isTrigger = true;
    Physics::IgnoreCollision(*box, cc);
    for (int i = 0; i < 30; ++i) {
        cc.Move({0.05f, -0.05f, 0});
        Steps(1);
    }
    // 30 moves of 0.05 m carry the player, and the bag with it, 1.5 m along x.
    EXPECT_NEAR(bag.transform().position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(bag.transform().position().y, 1.2f + cc.skinWidth, 1e-3f);

    // Throw forward (-Z).
    box->isTrigger = false;
    // Keeps the world pose, so the throw starts at the hand; keeping the local zero position
    // instead would put the bag at the world origin.
    bag.transform().SetParent(nullptr, true);
    rb.isKinematic = false;
    rb.SetVelocity(glm::vec3(0.f));
    rb.AddForce({0, 0, -5}, ForceMode::Impulse);
    Steps(10);
    // The bag leaves from z = -0.8 and must cover another 0.8 m in 10 steps, or 0.2 s.
    EXPECT_LT(bag.transform().position().z, -0.8f - 0.8f);
    Steps(200);
    EXPECT_NEAR(bag.transform().position().y, 0.25f, 0.03f);
    EXPECT_LT(bag.transform().position().z, -2.5f);
}

TEST_F(PhysicsTest, RestingBodiesFallAsleepAndWakeWhenTold) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& rb = Body(Box("crate", {0, 0.3f, 0}, glm::vec3(0.5f)));
    EXPECT_FALSE(rb.IsSleeping());
    // The crate falls 5 cm, then has most of 5 s to lie still and go to sleep.
    Steps(250);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    // A push has to wake a sleeping body by itself, without a call to WakeUp.
    rb.AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.IsSleeping());
    Steps(5);
    EXPECT_GT(rb.transform().position().y, 0.4f);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersStatic) {
    GameObject& crate = Box("crate", {0, 5, 0}, glm::vec3(0.5f));
    Rigidbody& rb = Body(crate);
    Steps(10);
    const float y = crate.transform().position().y;
    EXPECT_LT(y, 5.f);
    rb.SetEnabled(false);
    Steps(10);
    // The crate hangs exactly where it was, yet its collider stays in the world: the ray below
    // still finds it, with no body attached.
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    rb.SetEnabled(true);
    Steps(10);
    EXPECT_LT(crate.transform().position().y, y);
}

}  // namespace
