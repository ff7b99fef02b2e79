#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/WaypointMarker.h"

using namespace engine;

namespace {

TEST(WaypointMarkerTest, IconSitsOverTheTargetOrOnTheEdgeTowardsIt) {
    Runtime rt;
    Screen::SetSize(1920, 1080);
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    Camera& cam = camGo.AddComponent<Camera>();
    const glm::vec2 screen(1920, 1080);
    const float margin = 60;
    constexpr float kPi = 3.14159265f;

    struct Case {
        const char* name;
        glm::vec3 point;
        bool onScreen;
        glm::vec2 position;  // checked when on screen; x or y checked on the edge
        float angle;         // off screen
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, true, {960, 540}, 0},
        {"far right", {100, 0, -10}, false, {1920 - margin, 540}, 0},
        {"far above", {0, 100, -10}, false, {960, 1080 - margin}, kPi / 2},
        {"behind on the left", {-3, 0, 10}, false, {margin, 540}, kPi},
        {"straight behind", {0, 0, 10}, false, {960, margin}, -kPi / 2},
    };
    for (const auto& c : cases) {
        const MarkerPlacement p = WaypointMarker::Place(cam, c.point, screen, margin);
        EXPECT_EQ(p.onScreen, c.onScreen) << c.name;
        EXPECT_NEAR(p.position.x, c.position.x, 0.5f) << c.name;
        EXPECT_NEAR(p.position.y, c.position.y, 0.5f) << c.name;
        if (!c.onScreen) {
            EXPECT_NEAR(std::remainder(p.arrowAngle - c.angle, 2 * kPi), 0.f, 1e-3f) << c.name;
        }
        EXPECT_NEAR(p.distance, glm::length(c.point), 1e-3f) << c.name;
    }
}

TEST(WaypointMarkerTest, PointFollowsTheTargetWithItsOffset) {
    Runtime rt;
    auto& cart = GameObject::Create("otherFoodCart");
    cart.transform().SetPosition({2, 0, -4});
    auto& marker = GameObject::Create("Marker").AddComponent<WaypointMarker>();
    marker.target = Ref<Transform>(&cart.transform());
    marker.offset = {0, 1.5f, 0};
    EXPECT_EQ(marker.worldPoint(), glm::vec3(2, 1.5f, -4));
    Destroy(cart);
    rt.Step(1.f / 60);
    EXPECT_EQ(marker.worldPoint(), glm::vec3(0, 1.5f, 0))
        << "a destroyed target falls back to the marker's own object";
}

// An object in the player's hands rides under the camera: its marker has
// nothing to point at.
TEST(WaypointMarkerTest, APointCarriedByTheCameraIsNotMarked) {
    Runtime rt;
    auto& camera = GameObject::Create("MainCamera");
    auto& scanner = GameObject::Create("securityScanner");
    auto& marker = scanner.AddComponent<WaypointMarker>();
    EXPECT_FALSE(marker.CarriedBy(camera.transform()));
    scanner.transform().SetParent(&camera.transform(), true);
    EXPECT_TRUE(marker.CarriedBy(camera.transform()));
    auto& other = GameObject::Create("Marker").AddComponent<WaypointMarker>();
    other.target = Ref<Transform>(&scanner.transform());
    EXPECT_TRUE(other.CarriedBy(camera.transform())) << "a marker aimed at the held object";
    scanner.transform().SetParent(nullptr, true);
    EXPECT_FALSE(other.CarriedBy(camera.transform())) << "dropped, it is marked again";
}

}  // namespace
