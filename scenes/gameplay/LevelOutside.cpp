// The apron and the airliner seen from outside: fuselage, nose, tail, wings,
// engines and gear from primitives; the boarding stairs up to the cabin door
// and the start trigger in the doorway.
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;
using geo::Cylinder;
using geo::Look;
using geo::Sphere;

namespace {

constexpr glm::vec4 kAsphalt{0.33f, 0.34f, 0.36f, 1.f};
constexpr glm::vec4 kPaintYellow{0.95f, 0.8f, 0.15f, 1.f};
constexpr glm::vec4 kHullWhite{0.94f, 0.95f, 0.97f, 1.f};
constexpr glm::vec4 kHullGrey{0.72f, 0.75f, 0.8f, 1.f};
constexpr glm::vec4 kAirlineBlue{0.1f, 0.3f, 0.7f, 1.f};
constexpr glm::vec4 kAirlineOrange{0.98f, 0.55f, 0.1f, 1.f};
constexpr glm::vec4 kWindow{0.12f, 0.18f, 0.3f, 1.f};
constexpr glm::vec4 kRubber{0.08f, 0.08f, 0.09f, 1.f};
constexpr glm::vec4 kMetal{0.6f, 0.62f, 0.66f, 1.f};

Look Solid(glm::vec4 c) {
    return Look{c, true};
}
Look Visual(glm::vec4 c) {
    return Look{c, false};
}

GameObject& Rotated(GameObject& go, glm::vec3 euler) {
    go.transform().SetLocalEulerAngles(euler);
    return go;
}

// A text in the world on a small canvas, `width` metres wide.
void WorldSign(Transform* parent, const std::string& name, const std::string& text, glm::vec3 position,
               float yaw, float width, glm::vec4 color) {
    auto& go = GameObject::Create(name, parent);
    go.transform().localPosition = position;
    go.transform().SetLocalEulerAngles({0.f, yaw, 0.f});
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.rectTransform().sizeDelta = {800.f, 100.f};
    go.transform().localScale = glm::vec3(width / 800.f);
    auto& label = GameObject::Create(name + "Text", &go.transform());
    auto& t = label.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = 64;
    t.bold = true;
    t.color = color;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    t.rectTransform().Stretch();
}

void BuildAirliner(Transform& root) {
    auto& plane = GameObject::Create("Airliner", &root);
    Transform* p = &plane.transform();
    const float cy = 3.6f, r = 2.1f;

    // The hull is a shell for the eye only; the cabin's own walls and the
    // belly block below keep the player out of it.
    // Open tubes: their end caps would stand across the cabin at the doorway.
    for (auto* hull : {&Cylinder("fuselageFront", p, {0.f, cy, -16.3f}, r, 7.4f, Visual(kHullWhite)),
                       &Cylinder("fuselageRear", p, {0.f, cy, 3.3f}, r, 29.4f, Visual(kHullWhite))}) {
        Rotated(*hull, {90.f, 0.f, 0.f});
        // Built once per process, as the other shapes are (a retry uploads nothing again).
        static const std::shared_ptr<const engine::Mesh> tube = engine::MeshFactory::Tube(0.5f, 1.f);
        hull->GetComponent<engine::MeshRenderer>()->mesh = tube;
    }
    // The band around the doorway, with the opening on the left. It fills the gap between the
    // two tubes from the cabin's outer faces (ceiling top 5.1, floor bottom 2.0, side walls at
    // +-2.0) out to the hull, and never reaches into the cabin.
    Box("fuselageDoorBandTop", p, {0.f, 5.4f, kDoorZ}, {3.6f, 0.6f, 1.2f}, Visual(kHullWhite));
    Box("fuselageDoorBandRight", p, {2.05f, cy, kDoorZ}, {0.15f, 3.2f, 1.2f}, Visual(kHullWhite));
    Box("fuselageDoorBandBottom", p, {0.f, 1.75f, kDoorZ}, {3.4f, 0.5f, 1.2f}, Visual(kHullWhite));
    Box("fuselageDoorBandAbove", p, {-2.05f, 4.7f, kDoorZ}, {0.15f, 0.8f, 1.2f}, Visual(kHullWhite));
    Box("doorwayFrameFront", p, {-2.06f, 3.25f, kDoorZ - 0.66f}, {0.08f, 2.3f, 0.12f}, Visual(kHullGrey));
    Box("doorwayFrameRear", p, {-2.06f, 3.25f, kDoorZ + 0.66f}, {0.08f, 2.3f, 0.12f}, Visual(kHullGrey));
    Box("doorwayFrameTop", p, {-2.06f, 4.36f, kDoorZ}, {0.08f, 0.12f, 1.44f}, Visual(kHullGrey));

    // Nose and tail are half ellipsoids: a whole one reached back through the tube into the
    // galley and the last rows. A disc closes each tube end where a cap's rim sits off-centre.
    auto endCap = [&](const std::string& name, glm::vec3 at, float pitch, glm::vec3 scale) {
        auto& cap = Sphere(name, p, at, r, Visual(kHullWhite));
        static const std::shared_ptr<const engine::Mesh> dome = engine::MeshFactory::Dome(r);
        cap.GetComponent<engine::MeshRenderer>()->mesh = dome;
        Rotated(cap, {pitch, 0.f, 0.f});
        cap.transform().localScale = scale;  // x across, y along the hull, z up or down
        Rotated(Cylinder(name + "Seal", p, {0.f, cy, at.z}, r, 0.02f, Visual(kHullWhite)), {90.f, 0.f, 0.f});
    };
    endCap("nose", {0.f, cy - 0.15f, -20.f}, -90.f, {1.f, 1.7f, 0.95f});
    Rotated(Box("cockpitWindows", p, {0.f, cy + 1.05f, -21.7f}, {2.2f, 0.35f, 0.9f}, Visual(kWindow)),
            {-28.f, 0.f, 0.f});
    endCap("tailCone", {0.f, cy + 0.3f, 18.f}, 90.f, {0.9f, 2.1f, 0.8f});
    Rotated(Box("tailFin", p, {0.f, 7.3f, 18.8f}, {0.35f, 5.2f, 4.0f}, Visual(kAirlineBlue)),
            {25.f, 0.f, 0.f});
    Rotated(Box("tailFinStripe", p, {0.f, 6.2f, 18.3f}, {0.38f, 0.5f, 3.9f}, Visual(kAirlineOrange)),
            {25.f, 0.f, 0.f});
    Rotated(Box("tailPlaneLeft", p, {-3.1f, 4.3f, 19.4f}, {5.4f, 0.22f, 2.1f}, Visual(kHullWhite)),
            {0.f, 15.f, 0.f});
    Rotated(Box("tailPlaneRight", p, {3.1f, 4.3f, 19.4f}, {5.4f, 0.22f, 2.1f}, Visual(kHullWhite)),
            {0.f, -15.f, 0.f});
    // A cheat line along the windows.
    Box("cheatLineLeft", p, {-2.02f, cy - 0.05f, -1.f}, {0.06f, 0.22f, 36.f}, Visual(kAirlineBlue));
    Box("cheatLineRight", p, {2.02f, cy - 0.05f, -1.f}, {0.06f, 0.22f, 36.f}, Visual(kAirlineBlue));

    // The belly keeps the player from walking under and into the hull.
    auto& belly = GameObject::Create("fuselageBelly", p);
    belly.transform().localPosition = {0.f, 1.0f, -1.f};
    belly.AddComponent<engine::BoxCollider>().size = {3.4f, 2.0f, 42.f};

    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? "Left" : "Right";
        const float sx = float(side);
        // Low wings: their roots stay below the cabin floor.
        Rotated(Box("wing" + s, p, {sx * 10.f, 1.95f, 3.f}, {16.f, 0.35f, 5.f}, Solid(kHullGrey)),
                {0.f, -sx * 12.f, sx * 3.f});
        Rotated(Box("wingTip" + s, p, {sx * 17.9f, 3.0f, 4.9f}, {0.2f, 1.3f, 1.6f}, Visual(kAirlineBlue)),
                {0.f, -sx * 12.f, 0.f});
        Rotated(Cylinder("engine" + s, p, {sx * 6.6f, 1.05f, 0.4f}, 0.9f, 3.6f, Solid(kHullWhite)),
                {90.f, 0.f, 0.f});
        Rotated(Cylinder("engineIntake" + s, p, {sx * 6.6f, 1.05f, -1.42f}, 0.76f, 0.06f, Visual(kRubber)),
                {90.f, 0.f, 0.f});
        Box("enginePylon" + s, p, {sx * 6.6f, 1.75f, 1.0f}, {0.3f, 0.5f, 2.4f}, Visual(kHullGrey));
        Box("mainGearStrut" + s, p, {sx * 1.6f, 1.0f, 3.6f}, {0.18f, 1.4f, 0.18f}, Visual(kMetal));
        Rotated(Cylinder("mainGearWheel" + s, p, {sx * 1.6f, 0.55f, 3.6f}, 0.55f, 0.5f, Solid(kRubber)),
                {0.f, 0.f, 90.f});
        // Windows along the cabin, skipping the doorway.
        int n = 0;
        for (float z = -17.f; z <= 15.f; z += 1.f) {
            if (side < 0 && std::abs(z - kDoorZ) < 1.f) continue;
            Box("window" + s + std::to_string(n++), p, {sx * 2.06f, 4.05f, z}, {0.06f, 0.36f, 0.27f},
                Visual(kWindow));
        }
    }
    Box("noseGearStrut", p, {0.f, 0.95f, -17.f}, {0.15f, 1.3f, 0.15f}, Visual(kMetal));
    Rotated(Cylinder("noseGearWheel", p, {0.f, 0.42f, -17.f}, 0.42f, 0.4f, Solid(kRubber)), {0.f, 0.f, 90.f});
    WorldSign(p, "airlineName", "MONKEY AIR", {-2.2f, 4.75f, -4.f}, -90.f, 6.f, kAirlineBlue);
}

// Steps, platform and handrails from the apron up to the door sill. A ramp
// under the steps gives the character controller a smooth climb.
GameObject& BuildStairs(Transform& root) {
    auto& stairs = GameObject::Create("plainStairs", &root);
    Transform* s = &stairs.transform();
    const float z = kDoorZ + 0.4f, width = 1.5f;
    const float topX = -3.45f, run = 0.5f, rise = 0.2f;
    const int steps = 10;  // the ramp's length in steps; treads stop at the bed, below

    // The truck's bed is the lowest tread: no step is built at or below it
    // (one level with the bed flickered against it).
    const float bedTop = 0.6f;
    Box("stairsPlatform", s, {-2.75f, kCabinFloorY - 0.1f, z}, {1.4f, 0.2f, 1.95f}, Solid(kMetal));
    for (int k = 0; k < steps; ++k) {
        const float top = kCabinFloorY - rise * float(k + 1);
        if (top <= bedTop + 0.01f) break;
        Box("stairsStep" + std::to_string(k), s, {topX - run * (float(k) + 0.5f), top - 0.05f, z},
            {run, 0.1f, width}, Visual(kMetal));
    }
    const float bottomX = topX - run * float(steps + 1);
    const float dx = topX - bottomX, dy = kCabinFloorY;
    const float angle = glm::degrees(std::atan2(dy, dx));
    const float length = std::sqrt(dx * dx + dy * dy);
    const glm::vec3 mid{(topX + bottomX) * 0.5f, dy * 0.5f, z};

    auto& ramp = GameObject::Create("stairsRamp", s);
    // Half a rise below the step noses, so the treads show just above it.
    ramp.transform().localPosition = mid - glm::vec3(0.f, 0.12f, 0.f);
    ramp.transform().SetLocalEulerAngles({0.f, 0.f, angle});
    ramp.AddComponent<engine::BoxCollider>().size = {length, 0.1f, width};
    for (int side = -1; side <= 1; side += 2) {
        const std::string n = side < 0 ? "Front" : "Rear";
        const float rz = z + float(side) * (width * 0.5f + 0.05f);
        Rotated(Box("stairsRail" + n, s, mid + glm::vec3(0.f, 1.0f, float(side) * (width * 0.5f + 0.05f)),
                    {length, 0.06f, 0.06f}, Solid(kPaintYellow)),
                {0.f, 0.f, angle});
        Box("stairsPlatformRail" + n, s, {-2.75f, kCabinFloorY + 1.0f, rz}, {1.4f, 0.06f, 0.06f},
            Solid(kPaintYellow));
        // Up to the rail's underside, not into it: their sides would lie in one plane.
        Box("stairsPost" + n, s, {topX, kCabinFloorY + 0.485f, rz}, {0.06f, 0.97f, 0.06f}, Visual(kPaintYellow));
    }
    // The bed ends where the cab begins, so their sides and undersides do not overlap.
    Box("stairsTruck", s, {-6.45f, bedTop - 0.25f, z}, {4.5f, 0.5f, 1.7f}, Visual({0.85f, 0.88f, 0.92f, 1.f}));
    Box("stairsTruckCab", s, {-3.6f, 0.75f, z}, {1.2f, 1.3f, 1.7f}, Solid({0.95f, 0.6f, 0.1f, 1.f}));
    for (int w = 0; w < 4; ++w) {
        const float wx = w < 2 ? -4.4f : -8.2f;
        const float wz = z + (w % 2 == 0 ? -0.8f : 0.8f);
        Rotated(
            Cylinder("stairsTruckWheel" + std::to_string(w), s, {wx, 0.3f, wz}, 0.3f, 0.25f, Visual(kRubber)),
            {90.f, 0.f, 0.f});
    }
    return stairs;
}

}  // namespace

OutsideParts BuildOutside(Transform& root) {
    OutsideParts parts;
    auto& outside = GameObject::Create("Outside", &root);
    Transform* o = &outside.transform();

    Box("apronGround", o, {0.f, -0.25f, 0.f}, {220.f, 0.5f, 220.f}, Solid(kAsphalt));
    Box("apronTaxiLine", o, {-5.f, 0.004f, 0.f}, {0.25f, 0.01f, 140.f}, Visual(kPaintYellow));
    Box("apronStopBar", o, {0.f, 0.004f, -25.f}, {9.f, 0.01f, 0.3f}, Visual(kPaintYellow));
    Box("terminal", o, {-52.f, 7.f, -8.f}, {16.f, 14.f, 70.f}, Solid({0.78f, 0.78f, 0.74f, 1.f}));
    Box("terminalGlass", o, {-43.9f, 7.5f, -8.f}, {0.2f, 5.f, 66.f}, Visual({0.35f, 0.55f, 0.7f, 1.f}));
    WorldSign(o, "terminalSign", "GATE 7", {-43.7f, 11.5f, -12.f}, 90.f, 8.f, {0.1f, 0.2f, 0.45f, 1.f});
    geo::Sun("levelSun", {-55.f, -35.f, 0.f}, 1.1f);

    BuildAirliner(root);
    parts.plainStairs = &BuildStairs(root);

    // The in-scene billboard the remote switch can show.
    auto& ad = GameObject::Create("immersiveAds", o);
    ad.transform().localPosition = {-26.f, 0.f, -24.f};
    ad.transform().SetLocalEulerAngles({0.f, 30.f, 0.f});
    Box("immersiveAdsPost", &ad.transform(), {0.f, 1.5f, 0.f}, {0.25f, 3.f, 0.25f}, Solid(kMetal));
    Box("immersiveAdsBoard", &ad.transform(), {0.f, 3.6f, 0.f}, {4.f, 2.2f, 0.15f},
        Solid({1.f, 0.85f, 0.2f, 1.f}));
    WorldSign(&ad.transform(), "immersiveAdsText", "BANANA SPLIT - 2 FOR 1", {0.f, 3.6f, 0.09f}, 0.f, 3.6f,
              {0.6f, 0.15f, 0.05f, 1.f});
    parts.immersiveAds = &ad;

    // Boarding starts in the doorway at the top of the stairs.
    auto& trigger = GameObject::Create("MissionStartTrigger", &root);
    trigger.transform().localPosition = {-1.9f, kCabinFloorY + 1.0f, kDoorZ};
    trigger.AddComponent<engine::BoxCollider>().size = {1.2f, 2.0f, 1.1f};
    parts.startTrigger = &trigger;
    Marker("scenarioStandDoorway", &root, {-2.3f, kCabinFloorY + kMarkerLift, kDoorZ}, -90.f);
    return parts;
}

}  // namespace scenes::level
