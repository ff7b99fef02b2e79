// The turbulence mission's level content: the countdown bar, three loose
// objects lying on free seats, the storable food cart standing by the
// galley, and its storage place against the galley counter.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission4Cart.h"
#include "game/missions/Mission4CartDropPoint.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/MissionFlow.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;

namespace {

constexpr glm::vec4 kCartRed{0.78f, 0.16f, 0.16f, 1.f};
constexpr glm::vec4 kCartTrim{0.72f, 0.74f, 0.78f, 1.f};
constexpr glm::vec4 kBayYellow{1.f, 0.82f, 0.1f, 1.f};
constexpr glm::vec4 kCountdownFill{1.f, 0.55f, 0.12f, 1.f};

void Pickable(GameObject& go, glm::vec3 colliderSize) {
    MakePickable(go, colliderSize, glm::vec3(0.8f));
}

// Three things the shaking would throw about, each its own shape: a pillow,
// a water bottle and a laptop, on seats nobody sits in.
std::vector<game::PickableObject*> BuildLooseObjects(Transform* c) {
    std::vector<game::PickableObject*> objects;
    const float seatTop = kCabinFloorY + 0.53f;
    auto place = [&](int i, glm::vec3 at) -> GameObject& {
        auto& go = GameObject::Create("looseObjects" + std::to_string(i), c);
        go.transform().localPosition = at;
        return go;
    };
    {
        auto& pillow = place(0, {-0.95f, seatTop + 0.08f, -6.3f});
        Box("looseObjects0Pillow", &pillow.transform(), {0.f, 0.f, 0.f}, {0.42f, 0.14f, 0.3f},
            {{0.55f, 0.8f, 1.f, 1.f}, false});
        Box("looseObjects0Seam", &pillow.transform(), {0.f, 0.f, 0.f}, {0.44f, 0.04f, 0.32f},
            {{0.9f, 0.95f, 1.f, 1.f}, false});
        Pickable(pillow, {0.44f, 0.16f, 0.32f});
        objects.push_back(pillow.GetComponent<game::PickableObject>());
    }
    {
        auto& bottle = place(1, {0.95f, seatTop + 0.14f, -0.8f});
        geo::Cylinder("looseObjects1Bottle", &bottle.transform(), {0.f, 0.f, 0.f}, 0.06f, 0.26f,
                      {{0.3f, 0.65f, 0.95f, 0.9f}, false});
        geo::Cylinder("looseObjects1Cap", &bottle.transform(), {0.f, 0.16f, 0.f}, 0.035f, 0.05f,
                      {{0.1f, 0.3f, 0.85f, 1.f}, false});
        Box("looseObjects1Label", &bottle.transform(), {0.f, 0.f, -0.055f}, {0.09f, 0.1f, 0.01f},
            {{1.f, 1.f, 1.f, 1.f}, false});
        Pickable(bottle, {0.14f, 0.34f, 0.14f});
        objects.push_back(bottle.GetComponent<game::PickableObject>());
    }
    {
        auto& laptop = place(2, {-0.95f, seatTop + 0.03f, 2.5f});
        Box("looseObjects2Base", &laptop.transform(), {0.f, 0.f, 0.f}, {0.36f, 0.03f, 0.25f},
            {{0.25f, 0.26f, 0.3f, 1.f}, false});
        auto& lid = Box("looseObjects2Lid", &laptop.transform(), {0.f, 0.11f, 0.13f}, {0.36f, 0.24f, 0.02f},
                        {{0.25f, 0.26f, 0.3f, 1.f}, false});
        lid.transform().SetLocalEulerAngles({-15.f, 0.f, 0.f});
        Box("looseObjects2Screen", &lid.transform(), {0.f, 0.f, -0.012f}, {0.32f, 0.2f, 0.005f},
            {{0.35f, 0.75f, 1.f, 1.f}, false});
        Pickable(laptop, {0.38f, 0.26f, 0.3f});
        objects.push_back(laptop.GetComponent<game::PickableObject>());
    }
    // They fly about once the bins are shut: hidden until then.
    for (auto* obj : objects) obj->gameObject().SetActive(false);
    return objects;
}

// The galley trolley to put away: a tall red box on wheels with a handle;
// touching it is enough, it rolls into its bay by itself.
game::PickableObject& BuildFoodCart(Transform* c) {
    auto& cart = GameObject::Create("foodCart", c);
    cart.transform().localPosition = {-0.25f, kCabinFloorY, -14.3f};
    Transform* t = &cart.transform();
    Box("foodCartBody", t, {0.f, 0.55f, 0.f}, {0.42f, 0.9f, 0.8f}, {kCartRed, true});
    Box("foodCartTop", t, {0.f, 1.02f, 0.f}, {0.46f, 0.04f, 0.84f}, {kCartTrim, false});
    Box("foodCartHandle", t, {0.f, 0.95f, 0.45f}, {0.36f, 0.04f, 0.04f}, {kCartTrim, false});
    for (int i = 0; i < 3; ++i)
        Box("foodCartDrawer" + std::to_string(i), t, {0.215f, 0.3f + 0.25f * float(i), 0.f},
            {0.01f, 0.18f, 0.7f}, {{0.9f, 0.3f, 0.28f, 1.f}, false});
    for (float x : {-0.15f, 0.15f})
        for (float z : {-0.32f, 0.32f})
            geo::Sphere("foodCartWheel", t, {x, 0.05f, z}, 0.05f, {{0.1f, 0.1f, 0.1f, 1.f}, false});

    // The volume the player walks into, a little wider than the cart.
    auto& trigger = cart.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.center = {0.f, 0.9f, 0.f};
    trigger.size = {1.2f, 1.8f, 1.5f};
    cart.AddComponent<game::Mission4Cart>();
    auto& outline = cart.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& marker = cart.AddComponent<engine::WaypointMarker>();
    marker.offset = {0.f, 1.4f, 0.f};
    marker.label = "CART";
    marker.SetEnabled(false);
    auto& p = cart.AddComponent<game::PickableObject>();
    p.outline = &outline;
    p.canBePicked = false;
    p.cantBePicked = true;
    return p;
}

Transform& BuildCartBay(Transform* c) {
    // Against the galley counter, turned to slot in beside the other trolley.
    auto& bay = GameObject::Create("cartStoragePoint", c);
    bay.transform().localPosition = {0.7f, kCabinFloorY, -16.3f};
    bay.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
    bay.AddComponent<game::Mission4CartDropPoint>();
    const float y = 0.004f;
    Box("cartBayLineFront", &bay.transform(), {0.f, y, -0.28f}, {0.95f, 0.006f, 0.05f}, {kBayYellow, false});
    Box("cartBayLineBack", &bay.transform(), {0.f, y, 0.28f}, {0.95f, 0.006f, 0.05f}, {kBayYellow, false});
    Box("cartBayLineEnd", &bay.transform(), {-0.47f, y, 0.f}, {0.05f, 0.006f, 0.6f}, {kBayYellow, false});
    return bay.transform();
}

}  // namespace

void BuildTurbulenceContent(MissionContext& ctx) {
    auto& manager =
        GameObject::Create("Mission4Manager", &ctx.managers).AddComponent<game::Mission4Manager>();
    // In the cabin's frame, which is the level's.
    Transform* c = &GameObject::Create("TurbulenceContent", &ctx.root).transform();
    const CabinParts& cabin = ctx.cabin;

    // The bot, which knows where everything is, needs 22 s running and 25 s
    // walking (a phone has no run button); a first-time player also has to
    // find the bins, the loose things and the cart.
    manager.missionDuration = 45.f;
    const TimerPanel bar =
        BuildTimerPanel("turbulanceBar", "TURBULENCE IN", "45s", {0.3f, 0.05f, 0.05f, 0.88f}, kCountdownFill);
    manager.turbulanceBar = bar.bar;
    manager.timerFillImage = bar.fill;
    manager.timerText = bar.text;
    for (auto* bag : cabin.bags) manager.bagsMissionOne.emplace_back(&bag->gameObject());
    // The same three left bins the boarding mission shuts.
    for (auto* door : cabin.compartments) manager.compartmentDoors.emplace_back(door);
    manager.naturalRotation = kOpenBinEuler;
    for (auto* obj : BuildLooseObjects(c)) manager.looseObjects.emplace_back(obj);
    manager.otherFoodCart = ctx.otherFoodCart;  // the cabin service's cart
    manager.foodCart = &BuildFoodCart(c);
    manager.cartStoragePoint = &BuildCartBay(c);

    Marker("scenarioStandLoose0", c, {0.f, kCabinFloorY + kMarkerLift, -6.3f}, 90.f);
    Marker("scenarioStandLoose1", c, {0.f, kCabinFloorY + kMarkerLift, -0.8f}, -90.f);
    Marker("scenarioStandLoose2", c, {0.f, kCabinFloorY + kMarkerLift, 2.5f}, 90.f);
    Marker("scenarioStandCart", c, {-0.25f, kCabinFloorY + kMarkerLift, -12.4f}, 0.f);
    ctx.flow.Register(manager);
}

}  // namespace scenes::level
