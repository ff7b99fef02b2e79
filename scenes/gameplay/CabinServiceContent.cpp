// The cabin service mission's level content: the food cart at the front of
// the aisle with three trays (food on them) and three drinks, the three
// food passengers on the left aisle seats and the three drink passengers on
// the right ones, each with a delivery point at its tray table, and the
// cart's return point for the empty trays.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission2CartReturnPoint.h"
#include "game/missions/Mission2DeliveryPoint.h"
#include "game/missions/Mission2Manager.h"
#include "game/missions/MissionFlow.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;

namespace {

constexpr glm::vec3 kCartAt{1.0f, kCabinFloorY, -10.6f};
constexpr float kCartTopY = 1.02f;  // above the cart's feet
// Rows of the passengers served, on the left and right aisle seats.
constexpr std::array<int, 3> kFoodRows{0, 3, 6};
constexpr std::array<int, 3> kDrinkRows{2, 6, 10};
constexpr int kLeftAisleSeat = 1, kRightAisleSeat = 2;
constexpr glm::vec4 kTray{0.85f, 0.86f, 0.9f, 1.f};
constexpr std::array<glm::vec4, 3> kCups{
    {{0.95f, 0.55f, 0.1f, 1.f}, {0.4f, 0.2f, 0.1f, 1.f}, {0.9f, 0.2f, 0.3f, 1.f}}};

GameObject& BuildCart(Transform* c) {
    auto& cart = GameObject::Create("otherFoodCart", c);
    cart.transform().localPosition = kCartAt;
    Transform* t = &cart.transform();
    Box("otherFoodCartBody", t, {0.f, 0.52f, 0.f}, {0.5f, 0.9f, 1.0f}, {{0.2f, 0.35f, 0.7f, 1.f}, true});
    Box("otherFoodCartTop", t, {0.f, kCartTopY - 0.02f, 0.f}, {0.54f, 0.04f, 1.04f},
        {{0.75f, 0.77f, 0.8f, 1.f}, false});
    Box("otherFoodCartStripe", t, {-0.255f, 0.7f, 0.f}, {0.01f, 0.08f, 0.96f},
        {{0.95f, 0.8f, 0.2f, 1.f}, false});
    for (float z : {-0.38f, 0.38f})
        for (float x : {-0.18f, 0.18f})
            geo::Sphere("otherFoodCartWheel", t, {x, 0.05f, z}, 0.05f, {{0.1f, 0.1f, 0.1f, 1.f}, false});
    auto& marker = cart.AddComponent<engine::WaypointMarker>();
    marker.offset = {0.f, 1.5f, 0.f};
    marker.label = "FOOD CART";
    marker.SetEnabled(false);
    return cart;
}

// A tray with a sandwich and an apple on it; the food is its own object so
// it can vanish once the drinks are served (the tray is then an empty one).
game::PickableObject& BuildTray(int i, Transform* cart, std::vector<GameObject*>& foodInside) {
    const std::string n = std::to_string(i);
    auto& tray = GameObject::Create("foodTrays" + n, cart);
    tray.transform().localPosition = {-0.08f, kCartTopY + 0.015f, -0.33f + 0.33f * float(i)};
    Transform* t = &tray.transform();
    Box("foodTrays" + n + "Plate", t, {0.f, 0.f, 0.f}, {0.3f, 0.02f, 0.24f}, {kTray, false});
    auto& food = GameObject::Create("traysFoodInside" + n, t);
    Box("traysFoodInside" + n + "Sandwich", &food.transform(), {-0.05f, 0.035f, 0.f}, {0.12f, 0.05f, 0.1f},
        {{0.92f, 0.78f, 0.45f, 1.f}, false});
    geo::Sphere("traysFoodInside" + n + "Apple", &food.transform(), {0.08f, 0.045f, 0.04f}, 0.035f,
                {{0.85f, 0.1f, 0.1f, 1.f}, false});
    foodInside.push_back(&food);
    return MakePickable(tray, {0.3f, 0.06f, 0.24f}, glm::vec3(0.9f));
}

game::PickableObject& BuildDrink(int i, Transform* cart) {
    const std::string n = std::to_string(i);
    auto& cup = GameObject::Create("drinks" + n, cart);
    cup.transform().localPosition = {0.17f, kCartTopY + 0.07f, -0.33f + 0.33f * float(i)};
    geo::Cylinder("drinks" + n + "Cup", &cup.transform(), {0.f, 0.f, 0.f}, 0.04f, 0.13f,
                  {kCups[size_t(i)], false});
    geo::Cylinder("drinks" + n + "Lid", &cup.transform(), {0.f, 0.07f, 0.f}, 0.042f, 0.012f,
                  {{0.95f, 0.95f, 0.95f, 1.f}, false});
    return MakePickable(cup, {0.09f, 0.15f, 0.09f}, glm::vec3(1.f));
}

// The delivery point at the tray table in front of a seated passenger; its
// volume reaches into the aisle where the player stands.
game::Mission2DeliveryPoint& BuildDeliveryPoint(const std::string& name, Transform* c,
                                                const SeatedPassenger& p,
                                                game::Mission2DeliveryPoint::DeliveryType type,
                                                const char* label) {
    auto& go = GameObject::Create(name, c);
    const glm::vec3 table{p.seatPosition.x, kCabinFloorY + 0.72f, p.seatPosition.z - 0.42f};
    go.transform().localPosition = table;
    auto& volume = go.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.center = {-table.x * 0.75f, 0.25f, 0.2f};
    volume.size = {1.6f, 2.0f, 1.0f};
    auto& point = go.AddComponent<game::Mission2DeliveryPoint>();
    point.deliveryType = type;
    // The passenger's highlight: an outline on the figure and a marker over it.
    auto& outline = p.figure->AddComponent<engine::Outline>();
    outline.outlineColor = {0.2f, 1.f, 0.4f, 1.f};
    outline.SetEnabled(false);
    auto& marker = p.figure->AddComponent<engine::WaypointMarker>();
    marker.offset = {0.f, 1.5f, 0.f};
    marker.label = label;
    marker.SetEnabled(false);
    point.passengerOutline = &outline;
    point.waypointIndicator = &marker;
    return point;
}

}  // namespace

void BuildCabinServiceContent(MissionContext& ctx) {
    auto& manager =
        GameObject::Create("Mission2Manager", &ctx.managers).AddComponent<game::Mission2Manager>();
    Transform* c = &GameObject::Create("CabinServiceContent", &ctx.root).transform();

    auto& cart = BuildCart(c);
    ctx.otherFoodCart = &cart;
    auto& cartOutline = cart.AddComponent<engine::Outline>();
    cartOutline.SetEnabled(false);
    manager.foodCart = &cartOutline;

    std::vector<GameObject*> foodInside;
    for (int i = 0; i < 3; ++i) {
        manager.foodTrays.emplace_back(&BuildTray(i, &cart.transform(), foodInside));
        manager.drinks.emplace_back(&BuildDrink(i, &cart.transform()));
    }
    for (auto* food : foodInside) manager.traysFoodInside.emplace_back(food);

    using Type = game::Mission2DeliveryPoint::DeliveryType;
    for (size_t i = 0; i < kFoodRows.size(); ++i) {
        const SeatedPassenger* p = ctx.cabin.PassengerAt(kFoodRows[i], kLeftAisleSeat);
        if (!p) {
            engine::Log::Warning("CabinServiceContent: no passenger in row {} to serve food.", kFoodRows[i]);
            continue;
        }
        auto& point = BuildDeliveryPoint("foodPassengers" + std::to_string(i), c, *p, Type::Food, "FOOD");
        point.requiredObject = manager.foodTrays[i];
        manager.foodPassengers.emplace_back(&point);
        Marker("scenarioStandFood" + std::to_string(i), c,
               {0.15f, kCabinFloorY + kMarkerLift, p->seatPosition.z}, 90.f);
    }
    for (size_t i = 0; i < kDrinkRows.size(); ++i) {
        const SeatedPassenger* p = ctx.cabin.PassengerAt(kDrinkRows[i], kRightAisleSeat);
        if (!p) {
            engine::Log::Warning("CabinServiceContent: no passenger in row {} to serve a drink.",
                                 kDrinkRows[i]);
            continue;
        }
        auto& point = BuildDeliveryPoint("drinkPassengers" + std::to_string(i), c, *p, Type::Drink, "DRINK");
        point.requiredObject = manager.drinks[i];
        manager.drinkPassengers.emplace_back(&point);
        Marker("scenarioStandDrink" + std::to_string(i), c,
               {-0.15f, kCabinFloorY + kMarkerLift, p->seatPosition.z}, -90.f);
    }

    // Empty trays go back on the cart: a volume around it and a place on top.
    auto& back = GameObject::Create("Mission2CartReturnPoint", &cart.transform());
    auto& volume = back.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.center = {-0.4f, 0.9f, 0.f};
    volume.size = {1.6f, 1.8f, 1.6f};
    auto& trayPoint = GameObject::Create("trayPoint", &cart.transform());
    trayPoint.transform().localPosition = {-0.08f, kCartTopY + 0.015f, 0.f};
    back.AddComponent<game::Mission2CartReturnPoint>().trayPoint = &trayPoint.transform();

    Marker("scenarioStandServiceCart", c, {kCartAt.x - 0.85f, kCabinFloorY + kMarkerLift, kCartAt.z}, -90.f);
    ctx.flow.Register(manager);
}

}  // namespace scenes::level
