/*
 * Checks which objects hear trigger callbacks, and in what order, as colliders enter, stay in and
 * leave trigger volumes. Objects passed to Log record lines of the form receiver:event:other while
 * Steps advances the simulation. Take returns the recorded lines and empties the list, while Count
 * leaves them in place, so tests call Take to drop lines they don't care about before the moment
 * they measure.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

using Lines = std::vector<std::string>;

// A trigger volume at the origin and a kinematic "visitor" outside it that
// the tests move in and out.
class TriggerTest : public PhysicsTest {
protected:
    // The table test also calls this by hand for each case, so it has to build everything anew and
    // overwrite both pointers.
    void SetUp() override {
        zone = &Box("zone", {0, 0, 0}, glm::vec3(2.f));
        zone->GetComponent<BoxCollider>()->isTrigger = true;
        Log(*zone);
        visitor = &Ball("visitor", {5, 0, 0}, 0.25f);
        // Kinematic, so gravity never pulls the visitor away and only MoveVisitor changes its
        // place.
        Body(*visitor, true);
        Log(*visitor);
    }
    void MoveVisitor(glm::vec3 p) { visitor->transform().localPosition = p; }
    GameObject* zone = nullptr;
    GameObject* visitor = nullptr;
};

TEST_F(TriggerTest, EnterStayExitInOrderOnBothSides) {
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
    // The zone is 2 wide and reaches x = 1, so 0.5 is inside and the starting x = 5 is well
    // outside.
    MoveVisitor({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:visitor", "visitor:TriggerEnter:zone"}));
    // The entering step raised no stay, so three more steps give exactly three per side.
    Steps(3);
    EXPECT_EQ(Count("zone:TriggerStay:visitor"), 3u);
    EXPECT_EQ(Count("visitor:TriggerStay:zone"), 3u);
    Take();
    MoveVisitor({5, 0, 0});
    // The second step must add nothing: an exit is raised once.
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerExit:visitor", "visitor:TriggerExit:zone"}));
}

// The side left in place hears the exit first, and the disabled or destroyed side second. This
// differs from a plain move out, where the trigger's side comes first.
TEST_F(TriggerTest, LeavingTheSimulationIsAnExitForTheOtherSide) {
    const struct {
        const char* what;
        // Plain function pointers suffice because the lambdas capture nothing; the objects come in
        // as arguments since each case has new ones.
        void (*act)(GameObject& zone, GameObject& visitor);
        Lines expect;  // right after the act and one more frame
    } cases[] = {
        {"trigger collider disabled",
         [](GameObject& z, GameObject&) { z.GetComponent<BoxCollider>()->SetEnabled(false); },
         {"visitor:TriggerExit:zone", "zone:TriggerExit:visitor"}},
        {"visitor collider disabled",
         [](GameObject&, GameObject& v) { v.GetComponent<SphereCollider>()->SetEnabled(false); },
         {"zone:TriggerExit:visitor", "visitor:TriggerExit:zone"}},
        // An inactive object hears nothing itself.
        {"visitor deactivated",
         [](GameObject&, GameObject& v) { v.SetActive(false); },
         {"zone:TriggerExit:visitor"}},
        {"zone deactivated",
         [](GameObject& z, GameObject&) { z.SetActive(false); },
         {"visitor:TriggerExit:zone"}},
        // Destruction waits for the end of the frame, after that frame's step.
        {"visitor destroyed",
         [](GameObject&, GameObject& v) { Destroy(v); },
         {"zone:TriggerStay:visitor", "visitor:TriggerStay:zone", "zone:TriggerExit:visitor",
          "visitor:TriggerExit:zone"}},
        {"zone destroyed",
         [](GameObject& z, GameObject&) { Destroy(z); },
         {"zone:TriggerStay:visitor", "visitor:TriggerStay:zone", "visitor:TriggerExit:zone",
          "zone:TriggerExit:visitor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        // Must follow the new Runtime, and replaces pointers that may still name objects the
        // previous case destroyed.
        SetUp();
        MoveVisitor({0, 0, 0});
        Steps(2);
        Take();
        c.act(*zone, *visitor);
        Steps(1);
        EXPECT_EQ(Take(), c.expect);
        // A pair that has ended stays silent, with no second exit and no further stay.
        Steps(2);
        EXPECT_EQ(Take(), Lines{});
    }
}

TEST_F(TriggerTest, ReenteringAfterReenableIsANewEnter) {
    MoveVisitor({0, 0, 0});
    Steps(1);
    auto* col = zone->GetComponent<BoxCollider>();
    col->SetEnabled(false);
    // Drops the exits along with the first enter. No step runs between disabling and enabling, so
    // an exit raised late would turn up in the exact comparison below and fail it.
    Take();
    col->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:visitor", "visitor:TriggerEnter:zone"}));
}

TEST_F(PhysicsTest, TriggerNeedsSomethingThatMoves) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(2.f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Log(zone);
    Box("wall", {0.5f, 0, 0});         // static: never reported
    Log(Box("crate", {-0.5f, 0, 0}));  // becomes a body below
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
    // The crate doesn't move here: gaining a body, even a kinematic one, while already overlapping
    // counts as an enter. The wall overlaps too, and would appear in the zone's lines if it were
    // reported.
    Body(*GameObject::Find("crate"), true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"zone:TriggerEnter:crate", "crate:TriggerEnter:zone"}));
}

TEST_F(PhysicsTest, PlayerWithACharacterControllerEntersTriggers) {
    GameObject& drop = Box("dropPoint", {0, 1, -3}, glm::vec3(2.f));
    drop.GetComponent<BoxCollider>()->isTrigger = true;
    Log(drop);
    GameObject& player = GameObject::Create("player");
    player.tag = "Player";
    auto& cc = player.AddComponent<CharacterController>();
    cc.height = 1.8f;
    cc.radius = 0.3f;
    // Half the height, so the controller spans y = 0 to 1.8, inside the zone's 0 to 2.
    cc.center = {0, 0.9f, 0};
    Log(player);

    // Counts enters through the collider handed to the callback, which shows that the player's tag
    // can be read from it.
    struct TagCheck : Behaviour {
        int players = 0;
        void OnTriggerEnter(Collider& other) override { players += other.CompareTag("Player") ? 1 : 0; }
    };
    auto& check = drop.AddComponent<TagCheck>();
    Steps(1);
    EXPECT_EQ(Take(), Lines{});
    // Thirty moves of 0.1 end at z = -3, the zone's centre. With a radius of 0.3 the player
    // reaches the near face at z = -2 after about 17 moves, so the remaining steps must not enter
    // again.
    for (int i = 0; i < 30; ++i) {
        cc.Move({0, 0, -0.1f});
        Steps(1);
    }
    EXPECT_EQ(check.players, 1);
    EXPECT_EQ(Count("dropPoint:TriggerEnter:player"), 1u);
    EXPECT_EQ(Count("player:TriggerEnter:dropPoint"), 1u);
}

TEST_F(PhysicsTest, CallbacksReachTheBodysObjectForChildColliders) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(2.f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& cart = GameObject::Create("cart");
    cart.transform().localPosition = {0, 0, 0};
    Body(cart, true);
    Log(cart);
    GameObject& wheel = Ball("wheel", {0, 0, 0}, 0.2f);
    wheel.transform().SetParent(&cart.transform(), false);
    Log(wheel);
    Steps(1);
    // The wheel holds the collider and the cart the body. Both hear of the zone, the collider's
    // object first; the zone isn't logged, so its own line is absent.
    EXPECT_EQ(Take(), (Lines{"wheel:TriggerEnter:zone", "cart:TriggerEnter:zone"}));
}

TEST_F(PhysicsTest, IgnoredLayersRaiseNoTriggers) {
    GameObject& zone = Box("zone", {0, 0, 0}, glm::vec3(2.f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    zone.layer = LayerMask::NameToLayer("Water");
    Log(zone);
    GameObject& crate = Box("crate", {0, 0, 0});
    crate.layer = LayerMask::NameToLayer("Items");
    Body(crate, true);
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Water"), LayerMask::NameToLayer("Items"));
    // Asked with the layers swapped: the ignore setting holds in both directions.
    EXPECT_TRUE(
        Physics::GetIgnoreLayerCollision(LayerMask::NameToLayer("Items"), LayerMask::NameToLayer("Water")));
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
    // A layer change on a live object counts from the next step, and the overlap ignored until now
    // arrives as an enter.
    crate.layer = 0;
    Steps(1);
    EXPECT_EQ(Take(), Lines{"zone:TriggerEnter:crate"});
}

// Pairs where nothing moved are not tested again: a crate that falls asleep
// inside a zone keeps staying, and leaves as soon as it is woken and pushed out.
TEST_F(PhysicsTest, ASleepingBodyKeepsStayingUntilItMovesOut) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& zone = Box("zone", {0, 1, 0}, glm::vec3(3.f));
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    Log(zone);
    GameObject& crate = Box("crate", {0, 0.6f, 0}, glm::vec3(0.5f));
    Rigidbody& rb = Body(crate);
    // The crate drops from 0.6 to rest at 0.25, still inside the zone, which spans y = -0.5 to
    // 2.5.
    Steps(200);
    ASSERT_TRUE(rb.IsSleeping());
    EXPECT_EQ(Count("zone:TriggerEnter:crate"), 1u);
    Take();
    Steps(10);
    EXPECT_EQ(Count("zone:TriggerStay:crate"), 10u);
    EXPECT_EQ(Count("zone:TriggerExit:crate"), 0u);
    rb.WakeUp();
    rb.SetVelocity({12.f, 0.f, 0.f});
    // To leave, the crate's centre must slide 1.75: the zone's half width of 1.5 plus its own
    // 0.25.
    Steps(30);
    EXPECT_EQ(Count("zone:TriggerExit:crate"), 1u);
}

}  // namespace
