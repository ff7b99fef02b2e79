/*
 * Lays out a floor, four walls, two crates and a barrel under one TestRoom object, adds a sun, and
 * creates a camera only when the scene has none.
 */
#include "scenes/shell/TestRoom.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "scenes/common/Geometry.h"

namespace scenes {

using namespace scenes::geo;

void BuildTestRoom(engine::Scene&) {
    auto& room = engine::GameObject::Create("TestRoom");
    auto* r = &room.transform();
    // Sunk by half its 0.5 thickness, so its top lies at y = 0, the level the props rest on.
    Box("floor", r, {0, -0.25f, 0}, {40, 0.5f, 40}, {{0.55f, 0.57f, 0.6f, 1}});
    const glm::vec4 wall{0.85f, 0.8f, 0.7f, 1};
    Box("wallNorth", r, {0, 1.5f, -20}, {40, 3, 0.5f}, {wall});
    Box("wallSouth", r, {0, 1.5f, 20}, {40, 3, 0.5f}, {wall});
    Box("wallEast", r, {20, 1.5f, 0}, {0.5f, 3, 40}, {wall});
    Box("wallWest", r, {-20, 1.5f, 0}, {0.5f, 3, 40}, {wall});
    Box("crate0", r, {3, 0.5f, -4}, {1, 1, 1}, {{0.7f, 0.45f, 0.2f, 1}});
    Box("crate1", r, {-4, 0.5f, -6}, {1.2f, 1, 1.2f}, {{0.6f, 0.4f, 0.2f, 1}});
    Cylinder("barrel0", r, {-2, 0.6f, 3}, 0.4f, 1.2f, {{0.2f, 0.45f, 0.8f, 1}});
    Sun("sun", {-50, 30, 0});

    // Run this after anything that brings a camera; one tagged MainCamera later would make a
    // second.
    if (!engine::GameObject::FindWithTag("MainCamera")) {
        auto& camGo = engine::GameObject::Create("ShellCamera");
        camGo.tag = "MainCamera";
        camGo.transform().localPosition = {0, 1.6f, 8};
        camGo.AddComponent<engine::Camera>();
    }
}

}  // namespace scenes
