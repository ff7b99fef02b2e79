#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MarkerKeepOut.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// The main camera at the origin looking along -Z, on a screen of `screen` pixels.
Camera& MainCameraOn(glm::vec2 screen) {
    Screen::SetSize(int(screen.x), int(screen.y));
    auto& camGo = GameObject::Create("Main Camera");
    camGo.tag = "MainCamera";
    return camGo.AddComponent<Camera>();
}

TEST(WaypointMarkerTest, IconSitsOverTheTargetOrOnTheEdgeTowardsIt) {
    Runtime rt;
    const glm::vec2 screen(1920, 1080);
    Camera& cam = MainCameraOn(screen);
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

// On a phone the edge icons once sat over the stick's ring and the objective
// bar: an edge icon slides along the edge, the least it can, until its icon
// and label clear every kept-out rect.
TEST(WaypointMarkerTest, EdgeIconsSlideAlongTheEdgeClearOfKeptOutRects) {
    Runtime rt;
    const glm::vec2 screen(2400, 1080);
    Camera& cam = MainCameraOn(screen);
    const float margin = 60;
    const Rect footprint(-40, -70, 80, 98);  // a 56 px icon and a line of label under it

    struct Case {
        const char* name;
        glm::vec3 point;
        glm::vec2 keepOutSize;  // centred on where the icon would sit
        bool moves;
    };
    const Case cases[] = {
        {"up-left, over the objective bar", {-30, 12, -10}, {620, 150}, true},
        {"down-left, in the stick's ring", {-30, -14, -10}, {240, 240}, true},
        {"on the top edge, under the buttons", {6, 100, -10}, {400, 110}, true},
        {"a rect that leaves the icon clear", {-30, 12, -10}, {0, 0}, false},
        {"nowhere clear", {-30, 12, -10}, {6000, 3000}, false},
    };
    const auto onEdge = [&](glm::vec2 p) {
        return std::abs(p.x - margin) < 0.5f || std::abs(p.x - (screen.x - margin)) < 0.5f ||
               std::abs(p.y - margin) < 0.5f || std::abs(p.y - (screen.y - margin)) < 0.5f;
    };
    for (const auto& c : cases) {
        const MarkerPlacement plain = WaypointMarker::Place(cam, c.point, screen, margin);
        ASSERT_FALSE(plain.onScreen) << c.name;
        const Rect keepOut(plain.position.x - c.keepOutSize.x * 0.5f,
                           plain.position.y - c.keepOutSize.y * 0.5f, c.keepOutSize.x, c.keepOutSize.y);
        const Rect rects[] = {keepOut};
        const MarkerPlacement p = WaypointMarker::Place(cam, c.point, screen, margin, rects, footprint);
        EXPECT_FALSE(p.onScreen) << c.name;
        EXPECT_NEAR(p.arrowAngle, plain.arrowAngle, 1e-5f)
            << c.name << ": the arrow still points at the target";
        EXPECT_TRUE(onEdge(p.position)) << c.name << " at " << p.position.x << "," << p.position.y;
        if (!c.moves) {
            EXPECT_EQ(p.position, plain.position) << c.name;
            continue;
        }
        const Rect box(p.position.x + footprint.x, p.position.y + footprint.y, footprint.width,
                       footprint.height);
        EXPECT_FALSE(box.Overlaps(keepOut)) << c.name << " at " << p.position.x << "," << p.position.y;
        // Just past the rect's nearer end, not anywhere clear.
        const float moved = glm::length(p.position - plain.position);
        EXPECT_LE(moved, std::max(c.keepOutSize.x, c.keepOutSize.y) * 0.5f + 100.f) << c.name;
    }
    Screen::SetSize(1920, 1080);
}

// Bins side by side behind the player once put their edge icons and labels
// on one spot: placed in turn, each keeping clear of those placed before,
// they lie apart along the edge, each near where its direction puts it.
TEST(WaypointMarkerTest, EdgeIconsOfTargetsTheSameWayDoNotStack) {
    Runtime rt;
    const glm::vec2 screen(1920, 1080);
    Camera& cam = MainCameraOn(screen);
    const float margin = 60;
    const Rect footprint(-40, -70, 80, 98);
    const glm::vec3 targets[] = {{-30, 0, -10}, {-30, 0.3f, -10}, {-30, -0.2f, -10}};
    std::vector<Rect> keepOut, placed;
    for (const glm::vec3& t : targets) {
        const MarkerPlacement plain = WaypointMarker::Place(cam, t, screen, margin);
        const MarkerPlacement p = WaypointMarker::PlaceInTurn(cam, t, screen, margin, keepOut, footprint);
        ASSERT_FALSE(p.onScreen);
        EXPECT_NEAR(p.position.x, margin, 0.5f) << "on the left edge";
        EXPECT_LE(glm::length(p.position - plain.position), 2.f * footprint.height + 10.f);
        const Rect box = WaypointMarker::FootprintAt(p.position, footprint, screen.x);
        for (const Rect& other : placed) EXPECT_FALSE(box.Overlaps(other)) << "at " << p.position.y;
        placed.push_back(box);
    }
}

// What the edge icons keep out of is what the player sees: a hidden button or
// a box its HUD has faded out leaves the edge free.
TEST(WaypointMarkerTest, OnlyShownKeepOutsCount) {
    Runtime rt;
    Screen::SetSize(1920, 1080);
    auto& canvas = GameObject::Create("Hud");
    canvas.AddComponent<Canvas>();
    const auto element = [&](const char* name, Transform& parent, glm::vec2 at) -> GameObject& {
        auto& go = GameObject::Create(name, &parent);
        auto& r = go.AddComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = {100, 50};
        go.AddComponent<MarkerKeepOut>();
        return go;
    };
    element("shown", canvas.transform(), {-500, 0});
    element("hidden", canvas.transform(), {0, 0}).SetActive(false);
    auto& faded = element("fadedBox", canvas.transform(), {500, 0});
    faded.GetComponent<MarkerKeepOut>()->SetEnabled(false);  // the box itself does not count
    auto& group = faded.AddComponent<CanvasGroup>();
    element("inFadedBox", faded.transform(), {0, 0});
    std::vector<Rect> rects;
    group.alpha = 0.f;
    MarkerKeepOut::ShownRects({1920, 1080}, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], Rect(960 - 500 - 50, 540 - 25, 100, 50));
    group.alpha = 1.f;
    MarkerKeepOut::ShownRects({960, 540}, rects);
    ASSERT_EQ(rects.size(), 2u) << "shown again once the box fades in";
    EXPECT_EQ(rects[1], Rect((960 + 500 - 50) * 0.5f, (540 - 25) * 0.5f, 50, 25))
        << "scaled to a half-size target";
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
