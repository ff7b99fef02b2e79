/*
 * Checks what rays, sphere casts and overlap tests find, and that they see the scene as it is at
 * the moment of asking. Scenes are placed mostly along -Z from the origin, so a box's expected
 * distance is that of its centre less half its depth. Many tests change an object and query at
 * once, without a step, so the change must reach the physics world through the query itself. Cases
 * that alter a scene each get their own Runtime, so one case's changes don't reach the next.
 */
#include <cmath>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// A row of boxes in front of the origin, looking down -Z:
// a trigger (front face at 2.5 m), a solid box (4.5 m) and a box on the
// "Pickable" layer (9.5 m).
class RayRowTest : public PhysicsTest {
protected:
    void SetUp() override {
        // Boxes are 1 m by default, so each front face lies half a metre nearer than its centre:
        // -3 gives 2.5 m.
        Box("trigger", {0, 0, -3}).GetComponent<BoxCollider>()->isTrigger = true;
        Box("near", {0, 0, -5});
        Box("far", {0, 0, -10}).layer = LayerMask::NameToLayer("Pickable");
    }
};

// One ray down the row with its filters, and the name and distance of the collider it should meet.
struct RayCase {
    const char* what;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // "" for no hit
    float distance;
};

TEST_F(RayRowTest, FindsNearestMatchingColliderWithinDistance) {
    const uint32_t pickable = LayerMask::GetMask({"Pickable"});
    const RayCase cases[] = {
        {"nearest solid", Physics::kInfinity, Physics::kAllLayers, QueryTriggerInteraction::Ignore, "near",
         4.5f},
        {"triggers only when asked", 100.f, Physics::kAllLayers, QueryTriggerInteraction::Collide, "trigger",
         2.5f},
        {"global default ignores triggers", 100.f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal,
         "near", 4.5f},
        {"target beyond the distance", 4.4f, Physics::kAllLayers, QueryTriggerInteraction::Ignore, "", 0.f},
        {"just reaching", 4.6f, Physics::kAllLayers, QueryTriggerInteraction::Ignore, "near", 4.5f},
        {"mask skips the nearer box", Physics::kInfinity, pickable, QueryTriggerInteraction::Ignore, "far",
         9.5f},
        {"mask of nothing", Physics::kInfinity, 0u, QueryTriggerInteraction::Collide, "", 0.f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, c.maxDistance, c.mask, c.triggers);
        // Wrapped in a std::string to compare the text; two char pointers would be compared by
        // address.
        ASSERT_EQ(found, std::string(c.expect) != "");
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs down -Z, so the point's z is the distance negated,
        // and the face it meets looks back along +Z.
        EXPECT_NEAR(hit.point.z, -c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, 1.f, 1e-3f);
    }
}

TEST_F(RayRowTest, RaycastAllIsSortedByDistance) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, -1}, 50.f, Physics::kAllLayers,
                                    QueryTriggerInteraction::Collide);
    // Must stop the test on a mismatch, as the lines below index three hits.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "trigger");
    EXPECT_EQ(hits[1].collider->name(), "near");
    EXPECT_EQ(hits[2].collider->name(), "far");
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-3f);
}

TEST_F(RayRowTest, LinecastHitsOnlyWhatLiesBetweenThePoints) {
    RaycastHit hit;
    // The line ends 0.1 m short of the near box. It does cross the trigger at 2.5 m, which a
    // Linecast without a trigger argument passes by.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, -4.4f}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -20}, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    // From behind the row, the far box is the first thing met.
    ASSERT_TRUE(Physics::Linecast({0, 0, -20}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "far");
    // Coming from behind, the ray meets the far box's back face, at -10 - 0.5.
    EXPECT_NEAR(hit.point.z, -10.5f, 1e-3f);
}

TEST_F(RayRowTest, ColliderTakenOutOfTheSimulationIsNotHit) {
    const struct {
        const char* what;
        void (*act)(GameObject& near);
    } cases[] = {
        {"collider disabled", [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"object deactivated", [](GameObject& g) { g.SetActive(false); }},
        {"parent deactivated",
         [](GameObject& g) {
             GameObject& parent = GameObject::Create("parent");
             g.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row built by SetUp belongs to the fixture's Runtime; each case makes its own two
        // boxes here, so a box switched off in one case is not missing from the next.
        Runtime local;
        Box("near", {0, 0, -5});
        Box("far", {0, 0, -10});
        GameObject& near = *GameObject::Find("near");
        c.act(near);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
        // Meeting the far box shows that the ray still works and has passed through the place of
        // the near one, with no step since the change.
        EXPECT_EQ(hit.collider->name(), "far");
    }
}

TEST_F(PhysicsTest, DestroyedColliderIsNotHitAfterTheFrame) {
    GameObject& box = Box("box", {0, 0, -5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    Destroy(box);
    // Destruction takes effect with the frame, so one has to pass before the ray is sure to miss.
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotReportIt) {
    // The origin is the centre of this 2 m box; its faces are 1 m away on every side, and the ray
    // leaves through one without a hit.
    Box("around", {0, 0, 0}, glm::vec3(2.f));
    Box("ahead", {0, 0, -5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->name(), "ahead");
}

TEST_F(PhysicsTest, HitOnAChildColliderNamesItsBody) {
    GameObject& bag = GameObject::Create("bag");
    bag.transform().localPosition = {0, 0, -5};
    Body(bag, true);
    Box("handle", {0, 0, 1}, glm::vec3(0.5f), &bag.transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.collider->name(), "handle");
    EXPECT_EQ(hit.rigidbody, bag.GetComponent<Rigidbody>());
    // The hit's transform is that of the body, while its collider is the child's: the handle sits
    // at z = -5 + 1 = -4 and its face at -3.75.
    EXPECT_EQ(hit.transform, &bag.transform());
    EXPECT_NEAR(hit.distance, 3.75f, 1e-3f);
}

// Colliders follow the pose and scale of their object and its parents.
TEST_F(PhysicsTest, CollidersFollowTheirParentChain) {
    const struct {
        const char* what;
        glm::vec3 parentPos;
        glm::vec3 parentEuler;
        glm::vec3 parentScale;
        // Negative when the ray should miss. Scaling moves the child as well as growing it: at
        // scale 2 the centre is at 10 and the half depth is 1, giving 9; at 3 along z it is 15 -
        // 1.5 = 13.5.
        float expectDistance;  // of the face met by a ray from the origin down -Z
        glm::vec3 expectSize;  // world bounds
    } cases[] = {
        {"unmoved", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 4.5f, {1, 1, 1}},
        {"parent moved back", {0, 0, -3}, {0, 0, 0}, {1, 1, 1}, 7.5f, {1, 1, 1}},
        {"parent scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, 9.f, {2, 2, 2}},
        {"parent stretched along z", {0, 0, 0}, {0, 0, 0}, {1, 1, 3}, 13.5f, {1, 1, 3}},
        // Turned a quarter about Y the child at local -Z ends up at -X: the ray misses.
        {"parent turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, -1.f, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        GameObject& parent = GameObject::Create("parent");
        GameObject& child = Box("child", {0, 0, -5}, glm::vec3(1.f), &parent.transform());
        // Change the parent after the collider exists: the world must notice.
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
        parent.transform().localPosition = c.parentPos;
        parent.transform().SetLocalEulerAngles(c.parentEuler);
        parent.transform().localScale = c.parentScale;
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit);
        EXPECT_EQ(found, c.expectDistance >= 0.f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
        }
        // Read even when the ray misses. A quarter turn leaves a cube's world bounds at 1 m, so
        // the turned case expects the same size.
        const Bounds b = child.GetComponent<BoxCollider>()->bounds();
        EXPECT_NEAR(b.size().x, c.expectSize.x, 1e-4f);
        EXPECT_NEAR(b.size().z, c.expectSize.z, 1e-4f);
    }
}

// Queries skip their sync when nothing changed since the last one, so every
// kind of change made between two queries (no step in between) must count.
TEST_F(PhysicsTest, QueriesSeeWhatChangedSinceThePreviousQuery) {
    struct Case {
        const char* what;
        void (*change)(GameObject& box, GameObject& grandparent);
        // The box starts at z = -1 - 4 = -5, hence 4.5. Without its parent the local -4 becomes
        // its world position, giving 3.5; grown to 3 m it stays at -5 but its face comes forward
        // to -3.5.
        float expectDistance;  // -1: no hit
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&) {}, 4.5f},
        {"grandparent moved",
         [](GameObject&, GameObject& gp) {
             gp.transform().localPosition = {0, 0, -2};
         },
         6.5f},
        {"box moved by +=",
         [](GameObject& b, GameObject&) { b.transform().localPosition += glm::vec3(0, 0, 1); }, 3.5f},
        {"box reparented keeping local values",
         [](GameObject& b, GameObject&) { b.transform().SetParent(nullptr, false); }, 3.5f},
        {"grown",
         [](GameObject& b, GameObject&) {
             b.GetComponent<BoxCollider>()->size = {3, 3, 3};
         },
         3.5f},
        {"made a trigger",
         [](GameObject& b, GameObject&) { b.GetComponent<BoxCollider>()->isTrigger = true; }, -1.f},
        {"moved to another layer",
         [](GameObject& b, GameObject&) { b.layer = LayerMask::NameToLayer("Pickable"); }, -1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        GameObject& grandparent = GameObject::Create("grandparent");
        GameObject& parent = GameObject::Create("parent", &grandparent.transform());
        parent.transform().localPosition = {0, 0, -1};
        GameObject& box = Box("box", {0, 0, -4}, glm::vec3(1.f), &parent.transform());
        // NameToLayer gives a layer's index, and the mask needs the bit at that index. With this
        // mask the box drops out of the query once it changes layer.
        const uint32_t defaultOnly = 1u << LayerMask::NameToLayer("Default");
        // This first query brings the physics world up to date, so the second one finds the right
        // answer only if the change in between is noticed.
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
        c.change(box, grandparent);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100.f, defaultOnly);
        EXPECT_EQ(found, c.expectDistance >= 0.f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, SphereCastAndOverlapSphere) {
    // The boxes' inner sides are at x = -0.7 and 0.7, so a sphere of radius 0.6 fits through the
    // gap and one of 0.8 does not.
    Box("left", {-1.2f, 0, -5});
    Box("right", {1.2f, 0, -5});
    Ball("blob", {0, 3, -5}).GetComponent<SphereCollider>()->isTrigger = true;
    // A thin ray passes between the boxes; a fat sphere does not.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, 20.f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.6f, {0, 0, -1}, hit, 20.f));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, -1}, hit, 20.f));
    // The sphere meets the boxes' inner edges before their faces.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.8f * 0.8f - 0.7f * 0.7f), 0.05f);
    // The touch comes after about 4.5 - 0.39 = 4.11 m, beyond this cast's 3 m.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.8f, {0, 0, -1}, hit, 3.f));

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, -5}, 0.8f)), (V{"left", "right"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, -5}, 0.6f)), V{});
    // The sphere does reach the blob, their centres being 1 m apart, but that is a trigger. The
    // boxes' nearest edges are about 1.66 m away, out of its reach.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 2, -5}, 1.2f)), V{});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 2, -5}, 1.2f, Physics::kAllLayers,
                                           QueryTriggerInteraction::Collide)),
              (V{"blob"}));
    // The capsule's axis runs at z = -3 and the boxes' faces are at -4.5, so the radius has to
    // exceed 1.5 to touch them.
    EXPECT_TRUE(Physics::CheckCapsule({-1.2f, 0, -3}, {1.2f, 0, -3}, 1.6f));
    EXPECT_FALSE(Physics::CheckCapsule({-1.2f, 0, -3}, {1.2f, 0, -3}, 1.4f));
}

TEST_F(PhysicsTest, NoCollidersMeansNoHits) {
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    // An empty world gives an empty list, not a failure.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 10.f).empty());
}

}  // namespace

// Queries see a body where the simulation has taken it: a ray from where it
// started (no longer inside it) hits its top where it came to rest.
TEST_F(PhysicsTest, RayMeetsAFallenBodyWhereItLies) {
    const struct {
        const char* what;
        glm::vec3 childOffset;  // its collider on a child object; none: on the body's own
        bool onChild;
    } cases[] = {
        {"collider on the body", {0, 0, 0}, false},
        {"collider on a child, off centre", {0.3f, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime local;
        Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        GameObject& crate = GameObject::Create("crate");
        crate.transform().localPosition = glm::vec3(0, 3, 0);
        if (c.onChild)
            Box("crateBox", c.childOffset, glm::vec3(1.f), &crate.transform());
        else
            crate.AddComponent<BoxCollider>();
        Body(crate);
        Steps(100);
        // Adds the offset unturned, which holds as long as the crate lands flat, as it should on a
        // level floor.
        const glm::vec3 rest = crate.transform().position() + c.childOffset;
        ASSERT_NEAR(rest.y, 0.5f, 0.05f);
        RaycastHit hit;
        // At y = 3 the ray starts where the collider was at first, from 2.5 to 3.5. Against that
        // old pose it would begin inside, miss the crate and go on to the floor.
        ASSERT_TRUE(Physics::Raycast({rest.x, 3.f, rest.z}, {0, -1, 0}, hit));
        // The collider is on "crate" or on "crateBox" depending on the case, so the check is just
        // that it isn't the floor.
        EXPECT_NE(hit.collider->name(), "floor");
        EXPECT_NEAR(hit.point.y, 1.f, 0.05f);
    }
}
