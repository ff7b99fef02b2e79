// The lost luggage mission's level content: the passenger who lost a
// suitcase, standing at the rear of the cabin with the talk and hand-over
// volumes around it; six suitcases in the three open left bins (the right
// one is the large green one, a small green one is there to mislead); the
// timer bar.
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission5DeliveryTrigger.h"
#include "game/missions/Mission5Manager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/Mission5PassengerTrigger.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;

namespace {

constexpr float kPassengerZ = 6.f;
constexpr glm::vec4 kTimerFill{0.3f, 0.75f, 1.f, 1.f};

// A bin's inside, from its door's hinge: the door hangs from the bin's top
// inner edge.
constexpr float kBinDepth = 0.7f, kBinHeight = 0.6f;

struct Suitcase {
    const char* name;
    glm::vec4 color;
    glm::vec3 size;  // across the bin, up, along the bin
    int bin;
    float along;  // from the bin's middle
};

// A hard-shell suitcase lying flat: ribbed shell, corner wheels, a handle on
// its end, so it reads apart from the soft boarding bags.
game::PickableObject& BuildSuitcase(Transform* c, const Suitcase& s, glm::vec3 hinge) {
    auto& go = GameObject::Create(s.name, c);
    go.transform().localPosition = {hinge.x - kBinDepth * 0.5f, hinge.y - kBinHeight + s.size.y * 0.5f + 0.01f,
                                    hinge.z + s.along};
    Transform* t = &go.transform();
    const std::string n = s.name;
    Box(n + "Shell", t, {0.f, 0.f, 0.f}, s.size, {s.color, false});
    const glm::vec4 rib = s.color * glm::vec4(0.75f, 0.75f, 0.75f, 1.f);
    for (int i = -1; i <= 1; ++i)
        Box(n + "Rib" + std::to_string(i + 1), t, {0.f, s.size.y * 0.5f + 0.005f, float(i) * s.size.z * 0.28f},
            {s.size.x * 0.9f, 0.012f, 0.035f}, {rib, false});
    Box(n + "Handle", t, {0.f, 0.f, s.size.z * 0.5f + 0.03f}, {s.size.x * 0.4f, 0.04f, 0.05f},
        {{0.12f, 0.12f, 0.14f, 1.f}, false});
    for (float x : {-1.f, 1.f})
        geo::Sphere(n + "Wheel", t, {x * s.size.x * 0.38f, -s.size.y * 0.5f, -s.size.z * 0.46f}, 0.035f,
                    {{0.1f, 0.1f, 0.1f, 1.f}, false});
    go.AddComponent<engine::BoxCollider>().size = s.size;
    go.AddComponent<engine::Rigidbody>().isKinematic = true;  // at rest in the bin until dropped
    auto& outline = go.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& p = go.AddComponent<game::PickableObject>();
    p.outline = &outline;
    p.scaleValue = glm::vec3(0.6f);
    go.SetLayerRecursively(engine::LayerMask::NameToLayer("Pickable"));
    return p;
}

GameObject& BuildPassenger(Transform* c) {
    // Standing in the aisle behind the last row, facing the front: a
    // traveller in a bright jacket with a cap, glasses and a backpack, but
    // no suitcase.
    auto look = characters::VariedLook(7);
    look.shirt = {0.95f, 0.55f, 0.15f, 1.f};
    look.hat = characters::Hat::Cap;
    look.accent = {0.2f, 0.45f, 0.85f, 1.f};
    look.bag = characters::Bag::Backpack;
    look.glasses = true;
    characters::RigOptions options;
    options.controller = characters::PassengerSet();
    auto& root = *characters::BuildHumanoid("passenger", c, {0.f, kCabinFloorY, kPassengerZ}, 0.f, look, options).root;
    Transform* r = &root.transform();
    // A body to walk up to: without it the player walked straight through
    // them. Not the weapons' tag: this is a mission's passenger.
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0.f, 0.9f, 0.f};
    auto& outline = root.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& marker = root.AddComponent<engine::WaypointMarker>();
    marker.offset = {0.f, 2.2f, 0.f};
    marker.label = "PASSENGER";
    marker.SetEnabled(false);

    // Both volumes reach across the aisle in front of the passenger.
    auto volume = [&](const char* name) -> GameObject& {
        auto& v = GameObject::Create(name, r);
        v.transform().localPosition = {0.f, 1.f, -0.9f};
        auto& box = v.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1.9f, 2.f, 2.f};
        return v;
    };
    volume("passengerTalkTrigger").AddComponent<game::Mission5PassengerTrigger>();
    volume("passengerDeliveryTrigger").AddComponent<game::Mission5DeliveryTrigger>();
    return root;
}

}  // namespace

void BuildLostLuggageContent(MissionContext& ctx) {
    auto& manager = GameObject::Create("Mission5Manager", &ctx.managers).AddComponent<game::Mission5Manager>();
    // In the cabin's frame, which is the level's.
    Transform* c = &GameObject::Create("LostLuggageContent", &ctx.root).transform();
    const CabinParts& cabin = ctx.cabin;

    const TimerPanel bar =
        BuildTimerPanel("timerBar", "FIND THE SUITCASE", "01:00", {0.05f, 0.12f, 0.3f, 0.88f}, kTimerFill);
    manager.timerBar = bar.bar;
    manager.timerFillImage = bar.fill;
    manager.timerText = bar.text;
    manager.passenger = &BuildPassenger(c);

    static constexpr std::array<Suitcase, 6> kSuitcases{{
        {"luggageObjects0", {0.85f, 0.18f, 0.18f, 1.f}, {0.5f, 0.28f, 0.62f}, 0, -0.45f},
        {"luggageObjects1", {0.3f, 0.78f, 0.35f, 1.f}, {0.34f, 0.2f, 0.42f}, 0, 0.5f},  // small and green
        {"luggageObjects2", {0.2f, 0.45f, 0.9f, 1.f}, {0.5f, 0.3f, 0.66f}, 1, -0.45f},
        {"luggageObjects3", {0.98f, 0.8f, 0.15f, 1.f}, {0.46f, 0.26f, 0.56f}, 1, 0.48f},
        {"correctLuggage", {0.12f, 0.62f, 0.22f, 1.f}, {0.6f, 0.4f, 0.8f}, 2, -0.45f},  // large and green
        {"luggageObjects5", {0.6f, 0.3f, 0.7f, 1.f}, {0.44f, 0.26f, 0.5f}, 2, 0.55f},
    }};
    for (const auto& s : kSuitcases) {
        if (size_t(s.bin) >= cabin.compartments.size()) continue;
        const glm::vec3 hinge = cabin.compartments[size_t(s.bin)]->transform().localPosition;
        auto& suitcase = BuildSuitcase(c, s, hinge);
        manager.luggageObjects.emplace_back(&suitcase);
        if (std::string(s.name) == "correctLuggage") manager.correctLuggage = &suitcase;
    }

    Marker("scenarioStandPassenger", c, {0.f, kCabinFloorY + kMarkerLift, kPassengerZ - 1.2f}, 180.f);
    Marker("scenarioStandBeforePassenger", c, {0.f, kCabinFloorY + kMarkerLift, kPassengerZ - 3.5f}, 180.f);
    ctx.flow.Register(manager);
}

}  // namespace scenes::level
