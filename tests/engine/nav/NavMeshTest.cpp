// Baking from colliders and searching paths on small levels: a wall with a
// gap, stairs, a table to reach across; steering round a character.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSteering.h"
#include "engine/physics/Physics.h"

namespace {

using namespace engine;

class NavTest : public ::testing::Test {
protected:
    GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        GameObject& go = GameObject::Create(name);
        go.transform().localPosition = pos;
        go.AddComponent<BoxCollider>().size = size;
        return go;
    }
    // A 12 x 12 m floor (top at 0) split along z = 0 by a wall with a gap
    // of `gap` metres centred at x = 3.
    void WallWithGap(float gap) {
        Box("floor", {0, -0.5f, 0}, {12, 1, 12});
        const float left = 3.f - gap * 0.5f, right = 3.f + gap * 0.5f;
        Box("wallLeft", {(left - 6.f) * 0.5f, 1.f, 0}, {left + 6.f, 2, 0.3f});
        Box("wallRight", {(right + 6.f) * 0.5f, 1.f, 0}, {6.f - right, 2, 0.3f});
    }
    std::unique_ptr<NavMesh> Bake() {
        std::string why;
        auto mesh = NavMesh::BakeFromColliders(NavBakeSettings{}, &why);
        EXPECT_TRUE(mesh) << why;
        return mesh;
    }
    Runtime rt;
};

TEST_F(NavTest, PathGoesThroughAGapWideEnoughForTheWalker) {
    const struct {
        float gap;
        bool passes;
    } cases[] = {{1.2f, true}, {1.f, true}, {0.4f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        Runtime local;
        WallWithGap(c.gap);
        auto mesh = Bake();
        ASSERT_TRUE(mesh);
        const NavPath path = mesh->FindPath({0, 0, -3}, {0, 0, 3});
        EXPECT_EQ(path.complete, c.passes);
        if (!c.passes) continue;
        // Through the gap: some corner stands in it, and the way is longer than a straight line.
        bool inGap = false;
        float length = 0.f;
        for (size_t i = 0; i < path.corners.size(); ++i) {
            const glm::vec3& p = path.corners[i];
            if (std::abs(p.z) < 0.5f && std::abs(p.x - 3.f) < c.gap * 0.5f) inGap = true;
            if (i) length += glm::distance(path.corners[i - 1], p);
        }
        EXPECT_TRUE(inGap);
        EXPECT_GT(length, 6.5f);
        EXPECT_NEAR(path.corners.back().z, 3.f, 0.1f);
    }
}

TEST_F(NavTest, StairsClimbOnlyUpToTheStep) {
    const struct {
        float rise;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.28f, true}, {0.45f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rise);
        Runtime local;
        Box("floor", {0, -0.5f, 0}, {20, 1, 6});
        // Four steps up along +x to a landing four rises high.
        for (int k = 0; k < 4; ++k)
            Box("step", {1.f + 0.4f * float(k), c.rise * float(k + 1) * 0.5f, 0}, {0.4f, c.rise * float(k + 1), 2});
        const float top = c.rise * 4.f;
        Box("landing", {3.4f, top * 0.5f, 0}, {2.f, top, 2});
        auto mesh = Bake();
        ASSERT_TRUE(mesh);
        const NavPath path = mesh->FindPath({-4, 0, 0}, {4.f, top, 0});
        EXPECT_EQ(path.complete, c.climbs);
        if (c.climbs) {
            EXPECT_NEAR(path.corners.back().y, top, 0.15f);
        }
    }
}

TEST_F(NavTest, FindsAPlaceToStandWithinReachOfAThingOnATable) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Box("table", {2.f, 0.4f, 0}, {1.2f, 0.8f, 1.2f});
    auto mesh = Bake();
    ASSERT_TRUE(mesh);
    const glm::vec3 cup{2.f, 0.85f, 0.f};
    const NavPath path = mesh->FindPathNear({-3, 0, 0}, cup, 1.4f, 0.6f);
    ASSERT_TRUE(path.complete);
    const glm::vec3 end = path.corners.back();
    EXPECT_NEAR(end.y, 0.f, 0.15f);  // on the floor, not on the table top
    EXPECT_LE(glm::length(glm::vec2(end.x - cup.x, end.z - cup.z)), 1.4f);
    EXPECT_GE(glm::length(glm::vec2(end.x - cup.x, end.z - cup.z)), 0.6f);
    EXPECT_LT(end.x, cup.x);  // on the side it came from
    // Nothing within a hand's width of it can be stood on.
    EXPECT_FALSE(mesh->FindPathNear({-3, 0, 0}, cup, 0.3f).found());
}

TEST_F(NavTest, MovingThingsAndTriggersAreNotBaked) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = Box("crate", {0, 0.5f, 0}, {3, 1, 3});
    crate.AddComponent<Rigidbody>();
    auto& zone = Box("zone", {0, 0.5f, 3}, {3, 1, 1});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_FALSE(NavMesh::IsStaticGeometry(*crate.GetComponent<Collider>()));
    EXPECT_FALSE(NavMesh::IsStaticGeometry(*zone.GetComponent<Collider>()));
    auto mesh = Bake();
    ASSERT_TRUE(mesh);
    // The floor under the crate is still ground.
    const auto under = mesh->NearestPoint({0, 0, 0}, {0.2f, 0.5f, 0.2f});
    ASSERT_TRUE(under);
    EXPECT_NEAR(under->y, 0.f, 0.15f);

    // A character standing still is baked only when asked for.
    auto& guide = GameObject::Create("guide");
    guide.transform().localPosition = {3.f, 0.f, -3.f};
    guide.AddComponent<Rigidbody>().isKinematic = true;
    auto& body = guide.AddComponent<CapsuleCollider>();
    body.radius = 0.4f;
    body.height = 1.8f;
    body.center = {0, 0.9f, 0};
    EXPECT_TRUE(NavMesh::IsStandingCharacter(body));
    // A walk straight past her spot: straight through her, or round her.
    auto widest = [](const NavPath& p) {
        float d = 0.f;
        for (const auto& c : p.corners) d = std::max(d, std::abs(c.x - 3.f));
        return d;
    };
    EXPECT_LT(widest(Bake()->FindPath({3, 0, -6}, {3, 0, 0})), 0.05f);
    NavBakeSettings withCharacters;
    withCharacters.bakeStandingCharacters = true;
    EXPECT_GT(widest(NavMesh::BakeFromColliders(withCharacters)->FindPath({3, 0, -6}, {3, 0, 0})), 0.5f);
}

TEST_F(NavTest, SteeringWalksAroundACharacterInTheWay) {
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    auto mesh = Bake();
    ASSERT_TRUE(mesh);
    auto& npc = GameObject::Create("npc");
    npc.transform().localPosition = {0, 0, -2.f};
    npc.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = npc.AddComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};

    NavSteering steering;
    steering.Follow(mesh->FindPath({0, 0, 0}, {0, 0, -6}));
    ASSERT_TRUE(steering.following());
    const glm::vec3 here{0, 0, 0};
    const glm::vec3 straight = steering.Steer(here, {0, 0, -2.5f}, 2.5f);
    EXPECT_NEAR(straight.x, 0.f, 1e-3f);
    EXPECT_LT(straight.z, -2.f);

    const auto others = NavSteering::CharactersNear(here, 4.f, nullptr);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_NEAR(others[0].position.z, -2.f, 0.01f);
    const glm::vec3 around = steering.Steer(here, {0, 0, -2.5f}, 2.5f, others);
    EXPECT_GT(std::abs(around.x), 0.3f);  // turned aside
    EXPECT_LT(around.z, 0.f);              // still heading on

    // Walked there through the avoidance every step, it never touches the capsule and arrives.
    glm::vec3 p = here, v{0.f};
    float closest = 10.f;
    for (int i = 0; i < 400 && !steering.arrived(); ++i) {
        v = steering.Steer(p, v, 2.5f, NavSteering::CharactersNear(p, 4.f, nullptr));
        p += v * 0.02f;
        closest = std::min(closest, glm::length(glm::vec2(p.x, p.z + 2.f)));
    }
    EXPECT_TRUE(steering.arrived());
    EXPECT_GT(closest, 0.5f);
}

TEST_F(NavTest, StickAxisFollowsTheBodysTurn) {
    // Yaw 0 faces -Z; yaw 90 faces -X.
    const struct {
        float yaw;
        glm::vec3 velocity;
        glm::vec2 axis;
    } cases[] = {
        {0.f, {0, 0, -2}, {0, 1}}, {0.f, {2, 0, 0}, {1, 0}}, {90.f, {-2, 0, 0}, {0, 1}}, {90.f, {0, 0, -2}, {1, 0}},
        {180.f, {0, 0, 1}, {0, 0.5f}},
    };
    for (const auto& c : cases) {
        const glm::vec2 a = NavSteering::StickAxis(c.yaw, c.velocity, 2.f);
        EXPECT_NEAR(a.x, c.axis.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(a.y, c.axis.y, 1e-4f) << c.yaw;
    }
}

}  // namespace
