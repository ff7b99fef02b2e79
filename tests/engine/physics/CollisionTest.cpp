/*
 * Drops, pushes and lifts bodies in tiny scenes and checks who is told of each touch, from which
 * side and with which contact points. Each test builds its objects with the fixture's helpers,
 * advances the current Runtime in 0.02 s steps, then reads two records: the shared journal of
 * callback lines and the Collision copies held by each ContactLog. The journal lives as long as
 * the test, so tests empty it with Take before a stage whose lines are compared as a whole. Tests
 * that loop over cases make a new Runtime for each one.
 */
#include "PhysicsFixture.h"

#include <functional>

using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// A ball dropped from 1 m onto a floor whose top is at y = 0.
class DropTest : public PhysicsTest {
protected:
    void SetUp() override { Build(); }
    // Kept apart from SetUp so that a test can build the same scene again in another Runtime; each
    // call points the five members at the new objects.
    void Build() {
        floor = &Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        floorLog = &Log(*floor);
        // With a radius of 0.25 the ball's underside starts 0.75 m above the floor, and it comes
        // to rest with its centre at y = 0.25.
        ball = &Ball("ball", {0, 1, 0}, 0.25f);
        body = &Body(*ball);
        ballLog = &Log(*ball);
    }
    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* body = nullptr;
    ContactLog* floorLog = nullptr;
    ContactLog* ballLog = nullptr;
};

TEST_F(DropTest, CollisionEnterWithContactPointsThenExitWhenLifted) {
    Steps(60);
    // 60 steps are 1.2 s, long enough to land and lie there, so a count of one also shows that
    // continued contact raises no second enter.
    EXPECT_EQ(Count("ball:CollisionEnter:floor"), 1u);
    EXPECT_EQ(Count("floor:CollisionEnter:ball"), 1u);
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.gameObject, floor);
    // The floor has a collider but no Rigidbody, so the ball is told of an object without a body,
    // while the floor is told of the ball's body below.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    // Normals point from the other side towards the one told.
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(hit.contacts[0].point.y, 0.f, 0.08f);  // it lands fast and sinks in a little
    EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<SphereCollider>());
    EXPECT_GT(hit.relativeVelocity.y, 3.f);  // the floor rushing up at ~4.4 m/s
    const Collision& seen = floorLog->collisions.front();
    EXPECT_EQ(seen.rigidbody, body);
    EXPECT_EQ(seen.gameObject, ball);
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.f, 1e-3f);
    // Drops the enter lines, so the full comparison below sees just what the lift causes.
    Take();
    body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    Steps(5);
    // Compares the whole journal, so the order counts too: the floor's exit comes first. The extra
    // parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(Take(), (Lines{"floor:CollisionExit:ball", "ball:CollisionExit:floor"}));
}

TEST_F(DropTest, IgnoredPairsPassThroughEachOther) {
    const struct {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers; the objects come
        // in as arguments because Build replaces them for each case.
        void (*ignore)(GameObject& floor, GameObject& ball, bool on);
    } cases[] = {
        {"per pair",
         [](GameObject& f, GameObject& b, bool on) {
             Physics::IgnoreCollision(*f.GetComponent<BoxCollider>(), *b.GetComponent<SphereCollider>(), on);
         }},
        {"per layer",
         [](GameObject& f, GameObject& b, bool on) {
             f.layer = LayerMask::NameToLayer("Water");
             b.layer = LayerMask::NameToLayer("Items");
             Physics::IgnoreLayerCollision(f.layer, b.layer, on);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        Build();
        // The journal outlives each case's Runtime. Without this the landing counted at the end of
        // the first case would still be there when the second expects no lines.
        Take();
        c.ignore(*floor, *ball, true);
        // 40 steps are 0.8 s, in which a free fall covers about 3 m, well past the -1 checked
        // next.
        Steps(40);
        EXPECT_LT(ball->transform().position().y, -1.f);
        EXPECT_EQ(Take(), Lines{});
        // Switched back on, the ball lands on the floor again.
        c.ignore(*floor, *ball, false);
        ball->transform().localPosition = {0, 1, 0};
        // Moving the transform leaves the velocity alone, so the speed gathered in the long fall
        // has to be cleared for a fresh drop from 1 m.
        body->SetVelocity(glm::vec3(0.f));
        Steps(60);
        EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.02f);
        EXPECT_EQ(Count("ball:CollisionEnter:floor"), 1u);
    }
}

TEST_F(DropTest, IgnoringWhileTouchingLetsGoAtOnce) {
    Steps(60);
    Take();
    Physics::IgnoreCollision(*floor->GetComponent<BoxCollider>(), *ball->GetComponent<SphereCollider>());
    // Asks with the two colliders swapped: an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ball->GetComponent<SphereCollider>(),
                                            *floor->GetComponent<BoxCollider>()));
    Steps(30);
    EXPECT_LT(ball->transform().position().y, -0.5f);
    EXPECT_EQ(Count("ball:CollisionExit:floor"), 1u);
}

TEST_F(PhysicsTest, KinematicAgainstStaticRaisesNoCollision) {
    Log(Box("wall", {0, 0, 0}));
    GameObject& bat = Box("bat", {3, 0, 0}, {0.2f, 1, 0.2f});
    Body(bat, true);
    Log(bat);
    for (int i = 0; i < 10; ++i) {
        // Ten moves of 0.3 take the bat from x = 3 to 0. It overlaps the wall once its centre is
        // nearer than 0.5 + 0.1 = 0.6, so the last two positions, 0.3 and 0, lie inside it.
        bat.transform().localPosition -= glm::vec3(0.3f, 0.f, 0.f);
        Steps(1);
    }
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(PhysicsTest, MovingKinematicBodyPushesDynamicOnesAndReportsIt) {
    GameObject& bat = Box("bat", {-2, 0, 0}, {0.2f, 1, 1});
    Rigidbody& batBody = Body(bat, true);
    Log(bat);
    GameObject& can = Ball("can", {0, 0, 0}, 0.2f);
    // There is no floor here, so gravity would drop the can out of the bat's path.
    Body(can).useGravity = false;
    for (int i = 0; i < 40; ++i) {
        // 0.1 m a step is 5 m/s. The bat's front meets the can when its centre reaches -0.3, after
        // 17 of the 40 steps, and the rest push the can along.
        batBody.MovePosition(bat.transform().position() + glm::vec3(0.1f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(can.transform().position().x, 0.5f);
    EXPECT_EQ(Count("bat:CollisionEnter:can"), 1u);
}

}  // namespace

namespace {

// A body landing on the floor is told of the touch from its side, whether its
// collider is its own or it is made of several on child objects.
TEST_F(PhysicsTest, LandingContactsFaceTheBodyWhateverItIsMadeOf) {
    const struct {
        const char* what;
        bool twoChildren;
    } cases[] = {{"one collider", false}, {"two colliders on children", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        GameObject& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        Log(floor);
        GameObject& bag = GameObject::Create("bag");
        bag.transform().localPosition = glm::vec3(0, 1, 0);
        std::vector<Collider*> own;
        if (c.twoChildren) {
            own.push_back(Box("left", {-0.3f, 0, 0}, glm::vec3(0.4f), &bag.transform()).GetComponent<Collider>());
            own.push_back(Box("right", {0.3f, 0, 0}, glm::vec3(0.4f), &bag.transform()).GetComponent<Collider>());
        } else {
            own.push_back(&bag.AddComponent<BoxCollider>());
        }
        // The body is added after the colliders, so it has to take up those already there, on its
        // own object or on children.
        Body(bag);
        ContactLog& log = Log(bag);
        Steps(60);
        ASSERT_FALSE(log.collisions.empty());
        const Collision& hit = log.collisions.front();
        EXPECT_EQ(hit.gameObject, &floor);
        ASSERT_GE(hit.contactCount(), 1);
        for (const ContactPoint& p : hit.contacts) {
            EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
            // With two children either may touch first, so any of the body's own colliders will
            // do.
            EXPECT_NE(std::find(own.begin(), own.end(), p.thisCollider), own.end());
            EXPECT_EQ(p.otherCollider, floor.GetComponent<Collider>());
        }
        ASSERT_FALSE(floor.GetComponent<ContactLog>()->collisions.empty());
        EXPECT_NEAR(floor.GetComponent<ContactLog>()->collisions.front().contacts.front().normal.y, -1.f, 1e-3f);
    }
}

}  // namespace

namespace {

// A body's contacts name the collider that touches while colliders join it
// and leave it: a lone collider's contacts are read differently from those
// of several.
TEST_F(PhysicsTest, ContactsNameTheTouchingColliderAsABodyGainsAndLosesColliders) {
    GameObject& floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& bag = Box("bag", {0, 1, 0}, glm::vec3(0.4f));
    Rigidbody& rb = Body(bag);
    ContactLog& log = Log(bag);
    Collider* own = bag.GetComponent<Collider>();
    Collider* leg = nullptr;
    const struct {
        const char* what;
        std::function<void()> change;
        // Points at the variable, not the collider: leg is still null when the table is built and
        // is filled in by the second phase's change.
        Collider** touching;
        // Height of the bag's centre at rest: half of 0.4 is 0.2 on its own box, and 0.5 + 0.3 =
        // 0.8 when standing on the leg.
        float restY;
    } phases[] = {
        {"its own collider", [] {}, &own, 0.2f},
        {"a longer leg joins below it, lifted clear",
         [&] {
             leg = Box("leg", {0, -0.5f, 0}, {0.3f, 0.6f, 0.3f}, &bag.transform()).GetComponent<Collider>();
             // At its resting height of 0.2 the new leg would reach down to -0.6, inside the
             // floor; from y = 2 its foot starts at 1.2 and lands normally.
             bag.transform().SetPosition({0, 2, 0});
             rb.SetVelocity(glm::vec3(0.f));
         },
         &leg, 0.8f},
        {"the leg goes again", [&] { leg->SetEnabled(false); }, &own, 0.2f},
    };
    for (const auto& p : phases) {
        SCOPED_TRACE(p.what);
        p.change();
        // The phases share one scene, so records of earlier landings go first; each change makes
        // the bag fall again and raise a new enter.
        log.collisions.clear();
        Steps(80);
        EXPECT_NEAR(bag.transform().position().y, p.restY, 0.03f);
        ASSERT_FALSE(log.collisions.empty());
        for (const Collision& c : log.collisions) {
            EXPECT_EQ(c.gameObject, &floor);
            ASSERT_GE(c.contactCount(), 1);
            for (const ContactPoint& pt : c.contacts) EXPECT_EQ(pt.thisCollider, *p.touching);
        }
    }
}

}  // namespace
