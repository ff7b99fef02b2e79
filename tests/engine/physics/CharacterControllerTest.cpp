/*
 * Moves a character controller among simple boxes and checks where it stops, what it reports
 * touching and whether it stands on the ground. Most tests call Move directly, so the walker
 * advances without stepping the runtime; the velocity and ball tests step it as well. Expected
 * positions come from the face of a box plus the walker's radius of 0.3 and skin of 0.02. Tests
 * that loop over cases create a fresh Runtime and call Build again, which points the fixture at
 * the new objects.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// A walker standing on a floor (top at y = 0) with a wall whose near face
// is 3 m ahead (-Z).
class WalkerTest : public PhysicsTest {
protected:
    void SetUp() override { Build(); }
    void Build() {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        // Centred at -3.25 and 0.5 deep, the wall has its near face at z = -3 and its far face at
        // -3.5.
        wall = &Box("wall", {0, 1, -3.25f}, {20, 2, 0.5f});
        walker = &GameObject::Create("walker");
        cc = &walker->AddComponent<CharacterController>();
        cc->height = 1.8f;
        cc->radius = 0.3f;
        cc->center = {0, 0.9f, 0};
        cc->skinWidth = 0.02f;
        Settle();
    }
    void Settle() {
        // Small downward moves bring the walker to rest a skin's width above the floor and set its
        // grounded state, which the tests start from.
        for (int i = 0; i < 5; ++i) cc->Move({0, -0.1f, 0});
    }
    glm::vec3 Pos() const { return walker->transform().position(); }
    // These pointers do not own their objects, and each Build overwrites them.
    GameObject* wall = nullptr;
    GameObject* walker = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(WalkerTest, StandsOnTheFloor) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.02f, 1e-3f);  // a skin's width above it
}

TEST_F(WalkerTest, CannotWalkThroughAWallAtAnySpeed) {
    // Each case asks for at least 10 m towards a wall 3 m away. A single 50 m step would end far
    // beyond it if only the end point were tested for overlap.
    const struct {
        const char* what;
        float step;  // metres per move
        int moves;
    } cases[] = {
        {"walking", 0.05f, 200},
        {"running", 0.2f, 50},
        {"one huge step", 50.f, 1},
        {"many huge steps", 25.f, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        Build();
        CollisionFlags flags = CollisionFlags::None;
        for (int i = 0; i < c.moves; ++i) flags = cc->Move({0, -0.01f, -c.step});
        // flags holds the last move only, so the walker must still be pressing against the wall at
        // the end.
        EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
        // Face at -3, radius 0.3, skin 0.02.
        EXPECT_NEAR(Pos().z, -2.68f, 0.01f);
        EXPECT_NEAR(Pos().y, 0.02f, 0.01f);
    }
}

TEST_F(WalkerTest, SlidesAlongAWall) {
    for (int i = 0; i < 100; ++i) cc->Move({0.05f, -0.01f, -0.05f});
    EXPECT_NEAR(Pos().z, -2.68f, 0.01f);
    // Blocked in z for most of the way, it kept going sideways.
    EXPECT_NEAR(Pos().x, 5.f, 0.05f);
}

TEST_F(WalkerTest, StepsOntoLowLedgesButNotHighOnes) {
    Box("step", {-3, 0.1f, 0}, {1, 0.2f, 4});  // 0.2 m: below the step offset
    Box("crate", {3, 0.3f, 0}, {1, 0.6f, 4});  // 0.6 m: above it
    for (int i = 0; i < 60; ++i) cc->Move({-0.05f, -0.05f, 0});
    // Sixty moves cover 3 m, to the middle of the step, where the height is 0.2 plus the skin of
    // 0.02.
    EXPECT_NEAR(Pos().y, 0.22f, 0.02f);
    EXPECT_LT(Pos().x, -2.5f);
    walker->transform().localPosition = {0, 0.02f, 0};
    Settle();
    for (int i = 0; i < 60; ++i) cc->Move({0.05f, -0.05f, 0});
    EXPECT_NEAR(Pos().y, 0.02f, 0.01f);
    // The crate's near face is at x = 2.5, so the walker stops at 2.5 - 0.3 - 0.02 = 2.18.
    EXPECT_NEAR(Pos().x, 2.18f, 0.02f);
}

TEST_F(WalkerTest, FallsAndLandsOnTheGround) {
    walker->transform().localPosition = {0, 3, 0};
    // The grounded state changes in Move, not when the transform is set, so one tiny move is
    // needed before the check and the loop that relies on it.
    cc->Move({0, -0.01f, 0});
    EXPECT_FALSE(cc->isGrounded());
    for (int i = 0; i < 40 && !cc->isGrounded(); ++i) cc->Move({0, -0.2f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos().y, 0.02f, 1e-3f);
}

TEST_F(WalkerTest, HitsTheCeilingWhenJumpingUnderIt) {
    Box("ceiling", {0, 2.5f, 0}, {4, 0.2f, 4});
    const CollisionFlags f = cc->Move({0, 1.f, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
    // The ceiling's underside is at 2.4, so the head stops a skin's width below, at 2.38, after
    // rising about 0.56 m of the 1 m asked for.
    EXPECT_NEAR(Pos().y + 1.8f, 2.38f, 0.01f);
}

TEST_F(WalkerTest, DisabledControllerDoesNotMoveAndCanBeTeleported) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0, 0, -10}), CollisionFlags::None);
    EXPECT_NEAR(Pos().z, 0.f, 1e-6f);
    walker->transform().SetPosition({0, 0.02f, -6});  // beyond the wall
    cc->SetEnabled(true);
    // The next move must start from the new place; carrying on from the old one would bring the
    // walker back before the wall.
    cc->Move({0, -0.1f, 0});
    EXPECT_NEAR(Pos().z, -6.f, 1e-4f);
    EXPECT_TRUE(cc->isGrounded());
    // Walking back it meets the wall's far face.
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.01f, 0.1f});
    // The far face at -3.5 holds it at -3.5 - 0.3 - 0.02 = -3.82, though 4 m of movement would
    // have reached -2.
    EXPECT_NEAR(Pos().z, -3.82f, 0.01f);
}

TEST_F(WalkerTest, IgnoredCollidersAndCarriedThingsDoNotBlock) {
    const struct {
        const char* what;
        void (*ignore)(CharacterController& cc, GameObject& wall);
    } cases[] = {
        {"pair ignored", [](CharacterController& cc,
                            GameObject& w) { Physics::IgnoreCollision(cc, *w.GetComponent<BoxCollider>()); }},
        {"layers ignored",
         [](CharacterController& cc, GameObject& w) {
             w.layer = LayerMask::NameToLayer("Water");
             cc.gameObject().layer = LayerMask::NameToLayer("Player");
             // Only this pair of layers is ignored, so the floor must go on holding the walker up.
             Physics::IgnoreLayerCollision(w.layer, cc.gameObject().layer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        Build();
        c.ignore(*cc, *wall);
        // The box's near face is 0.35 m ahead, just 0.05 m from the capsule, so the first 0.1 m
        // step would already hit it if carried things could block.
        GameObject& carried = Box("carried", {0, 1, -0.6f}, glm::vec3(0.5f), &walker->transform());
        Body(carried, true);
        for (int i = 0; i < 100; ++i) cc->Move({0, -0.01f, -0.1f});
        // A full 100 * 0.1 = 10 m shows that neither the wall nor the carried box cost any
        // distance.
        EXPECT_NEAR(Pos().z, -10.f, 1e-3f);
        EXPECT_NEAR(Pos().y, 0.02f, 1e-3f) << "still on the floor";
        EXPECT_NEAR(carried.transform().position().z, -10.6f, 1e-3f);
    }
}

TEST_F(WalkerTest, ReportsItsVelocity) {
    rt.Step(0.02f);
    struct Walk : Behaviour {
        CharacterController* cc = nullptr;
        // Scaling by the frame time makes the request a speed: 0.02 m in a 0.02 s frame is 1 m/s.
        void Update() override { cc->Move(glm::vec3(1.f, -0.5f, 0.f) * Time::deltaTime()); }
    };
    walker->AddComponent<Walk>().cc = cc;
    rt.RunFrames(10, 0.02f);
    EXPECT_NEAR(cc->velocity().x, 1.f, 1e-3f);
    EXPECT_NEAR(cc->velocity().y, 0.f, 1e-3f);  // grounded: the downward part was stopped
}

TEST_F(WalkerTest, DynamicBodiesBumpIntoIt) {
    GameObject& ball = Ball("banana", {0, 1, 2}, 0.1f);
    Rigidbody& rb = Body(ball);
    // Without gravity the ball stays at height 1 and flies straight at the capsule.
    rb.useGravity = false;
    rb.SetVelocity({0, 0, -4});
    Log(ball);
    Steps(40);
    // The surfaces meet when the ball's centre is about 0.3 + 0.1 = 0.4 m from the walker's axis,
    // so a ball past 0.2 would have sunk deep into it.
    EXPECT_GT(ball.transform().position().z, 0.2f);
    EXPECT_EQ(Count("banana:CollisionEnter:walker"), 1u);
}

}  // namespace
