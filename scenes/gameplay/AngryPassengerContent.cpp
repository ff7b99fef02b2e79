// The angry passenger mission's level content: the passenger on a left aisle
// seat mid-cabin with the anger stickers over their head, the anger meter
// with its countdown, the drink and the food on the food cart's aisle shelf,
// the trash around the seat and the two delivery points beside it.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission3DeliveryPoint.h"
#include "game/missions/Mission3Manager.h"
#include "game/missions/MissionFlow.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;

namespace {

// Row 4's left aisle seat is free; the passenger sits there.
constexpr glm::vec3 kSeat{-0.95f, kCabinFloorY + 0.53f, -8.5f + 1.1f * 4.f};
// Shared by the stickers over the head and the anger meter, so both change together.
constexpr glm::vec4 kAnger{0.9f, 0.12f, 0.1f, 1.f};

// What the mission manager needs from the built figure: the root, the outline to switch on and the
// stickers to show.
struct Passenger {
    GameObject* root = nullptr;
    engine::Outline* outline = nullptr;
    std::vector<GameObject*> stickers;
};

// Builds the figure under the content root with its outline and stickers switched off; the caller
// hands all three to the manager.
Passenger BuildPassenger(Transform* c) {
    auto look = characters::VariedLook(5);
    look.shirt = {0.95f, 0.95f, 0.9f, 1.f};
    characters::RigOptions options;
    options.controller = characters::SeatedSet();
    options.matchStride = false;
    // Taking 0.53 off again undoes the seat height in kSeat, so the rig's origin lies at cabin
    // floor level, where the seated pose expects it. In z it sits 0.02 past the seat: -4.1 + 0.02
    // = -4.08.
    const auto rig = characters::BuildHumanoid(
        "angryPassenger", c, {kSeat.x, kSeat.y - 0.53f, kSeat.z + 0.02f}, 0.f, look, options);
    Passenger out;
    out.root = rig.root;
    // The outline sits with the body's renderer: the tint paints that one.
    GameObject& body = rig.bodyRenderer ? rig.bodyRenderer->gameObject() : *rig.root;
    out.outline = &body.AddComponent<engine::Outline>();
    out.outline->outlineColor = {1.f, 0.3f, 0.2f, 1.f};
    out.outline->SetEnabled(false);
    // Three anger marks over the head, hidden until the mission runs.
    for (int i = 0; i < 3; ++i) {
        auto& sticker =
            GameObject::Create("angryPassengerSticker" + std::to_string(i), &rig.root->transform());
        // The marks stand at x -0.2, 0 and 0.2, the middle one raised from 1.55 to 1.61. As
        // children of the rig's root they move with the passenger.
        sticker.transform().localPosition = {-0.2f + 0.2f * float(i), 1.55f + 0.06f * float(i % 2), 0.f};
        // The two bars below cross at right angles; the 45 degree turn makes the plus sign an X.
        sticker.transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
        Box("angryPassengerSticker" + std::to_string(i) + "A", &sticker.transform(), {0.f, 0.f, 0.f},
            {0.12f, 0.03f, 0.03f}, {kAnger, false});
        Box("angryPassengerSticker" + std::to_string(i) + "B", &sticker.transform(), {0.f, 0.f, 0.f},
            {0.03f, 0.12f, 0.03f}, {kAnger, false});
        // Switching off the parent hides both bars at once, so the manager has one object to show
        // per mark.
        sticker.SetActive(false);
        out.stickers.push_back(&sticker);
    }
    return out;
}

// The things to collect around the seat: two paper balls, a can, a wrapper
// and a cup, on the floor in front of the seat and at the aisle's edge.
std::vector<game::PickableObject*> BuildTrash(Transform* c) {
    // One row of the table below: the position is in the content root's space, and the shape picks
    // both the geometry and the pick-up size in the switch.
    struct Piece {
        glm::vec3 at;
        int shape;  // 0 paper ball, 1 can, 2 wrapper, 3 cup
        glm::vec4 color;
    };
    const float f = kCabinFloorY;
    // Heights are the floor plus half the piece's own height for the balls, the can and the cup:
    // the can is 0.12 tall and sits at 0.06. Depths are relative to kSeat, so the trash follows if
    // the seat moves. The order here sets the number in each name and the order in the manager's
    // list.
    const std::array<Piece, 5> pieces{{{{-0.55f, f + 0.05f, kSeat.z - 0.55f}, 0, {0.95f, 0.95f, 0.92f, 1.f}},
                                       {{-1.2f, f + 0.06f, kSeat.z - 0.5f}, 1, {0.2f, 0.6f, 0.25f, 1.f}},
                                       {{-0.6f, f + 0.02f, kSeat.z + 0.6f}, 2, {0.95f, 0.7f, 0.1f, 1.f}},
                                       {{-0.9f, f + 0.05f, kSeat.z - 0.62f}, 0, {0.85f, 0.85f, 0.95f, 1.f}},
                                       {{-0.45f, f + 0.05f, kSeat.z + 0.1f}, 3, {0.95f, 0.95f, 0.95f, 1.f}}}};
    std::vector<game::PickableObject*> out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const std::string n = "trashObjects" + std::to_string(i);
        auto& go = GameObject::Create(n, c);
        go.transform().localPosition = p.at;
        Transform* t = &go.transform();
        // This default fits the paper ball, whose radius of 0.05 makes it 0.1 across; the other
        // shapes set their own size.
        glm::vec3 size{0.1f};
        switch (p.shape) {
            case 0:
                geo::Sphere(n + "Paper", t, {0.f, 0.f, 0.f}, 0.05f, {p.color, false});
                break;
            case 1:
                geo::Cylinder(n + "Can", t, {0.f, 0.f, 0.f}, 0.035f, 0.12f, {p.color, false});
                size = {0.08f, 0.12f, 0.08f};
                break;
            case 2:
                Box(n + "Wrapper", t, {0.f, 0.f, 0.f}, {0.16f, 0.02f, 0.1f}, {p.color, false});
                // Twice the drawn thickness of 0.02, as the wrapper is almost flat.
                size = {0.16f, 0.04f, 0.1f};
                break;
            default:
                geo::Cylinder(n + "Cup", t, {0.f, 0.f, 0.f}, 0.04f, 0.1f, {p.color, false});
                size = {0.08f, 0.1f, 0.08f};
                break;
        }
        auto& pickable = MakePickable(go, size, glm::vec3(1.f));
        go.SetActive(false);  // strewn about only while the mission runs
        out.push_back(&pickable);
    }
    return out;
}

// The cart's aisle-side shelf holds the drink and the food to bring.
std::pair<game::PickableObject*, game::PickableObject*> BuildDrinkAndFood(GameObject& cart) {
    // Everything here is placed in the cart's space and parented to it, so it goes where the cart
    // goes. The shelf is centred at x -0.37 and 0.22 wide, so its inner edge at -0.26 lies just
    // outside the cart body, which ends at -0.25.
    Transform* t = &cart.transform();
    Box("otherFoodCartShelf", t, {-0.37f, 0.78f, 0.f}, {0.22f, 0.03f, 0.6f},
        {{0.75f, 0.77f, 0.8f, 1.f}, false});
    auto& drink = GameObject::Create("missionDrink", t);
    // The shelf's top is at 0.78 + 0.015 = 0.795; a cup 0.13 tall centred at 0.86 has its base
    // exactly there.
    drink.transform().localPosition = {-0.37f, 0.86f, -0.15f};
    geo::Cylinder("missionDrinkCup", &drink.transform(), {0.f, 0.f, 0.f}, 0.045f, 0.13f,
                  {{0.3f, 0.75f, 1.f, 1.f}, false});
    geo::Cylinder("missionDrinkStraw", &drink.transform(), {0.015f, 0.1f, 0.f}, 0.006f, 0.1f,
                  {{1.f, 0.3f, 0.5f, 1.f}, false});
    auto& food = GameObject::Create("missionFood", t);
    // Same sum for the box: 0.83 less half of 0.07 is 0.795, the shelf's top.
    food.transform().localPosition = {-0.37f, 0.83f, 0.15f};
    Box("missionFoodBox", &food.transform(), {0.f, 0.f, 0.f}, {0.16f, 0.07f, 0.12f},
        {{0.9f, 0.5f, 0.15f, 1.f}, false});
    // Drink first, food second. Both have the same type, so the compiler would not notice a swap.
    return {&MakePickable(drink, {0.1f, 0.16f, 0.1f}, glm::vec3(1.f)),
            &MakePickable(food, {0.16f, 0.08f, 0.12f}, glm::vec3(1.f))};
}

// Makes a trigger volume for the player to stand in and a separate spot where the delivered item
// is put down.
game::Mission3DeliveryPoint& BuildDeliveryPoint(const std::string& name, Transform* c,
                                                game::Mission3DeliveryPoint::DeliveryType type,
                                                float tableX) {
    auto& go = GameObject::Create(name, c);
    // With the size below, the volume spans x -0.8 to 0.4 and z -5.0 to -3.6, from the floor up to
    // 2. The drink and food points share this place and size, so they overlap completely and only
    // the delivery type tells them apart.
    go.transform().localPosition = {-0.2f, kCabinFloorY + 1.f, kSeat.z - 0.2f};
    auto& volume = go.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1.2f, 2.f, 1.4f};
    auto& point = go.AddComponent<game::Mission3DeliveryPoint>();
    point.deliveryType = type;
    auto& place = GameObject::Create(name + "Placement", c);
    // The spot is a child of the content root, not of the volume, so its position is not offset by
    // the volume's.
    place.transform().localPosition = {tableX, kCabinFloorY + 0.74f, kSeat.z - 0.42f};
    point.placementPoint = &place.transform();
    return point;
}

}  // namespace

// Must run after BuildCabinServiceContent, which stores the food cart in the context.
void BuildAngryPassengerContent(MissionContext& ctx) {
    auto& manager =
        GameObject::Create("Mission3Manager", &ctx.managers).AddComponent<game::Mission3Manager>();
    Transform* c = &GameObject::Create("AngryPassengerContent", &ctx.root).transform();

    const Passenger passenger = BuildPassenger(c);
    manager.angryPassenger = passenger.root;
    manager.angryPassengerOutline = passenger.outline;
    for (auto* s : passenger.stickers) manager.angryPassengerSticker.emplace_back(s);

    // The meter fills up (the countdowns empty): it starts at 0.
    const TimerPanel meter =
        BuildTimerPanel("angryMeter", "ANGER", "03:00", {0.3f, 0.06f, 0.06f, 0.88f}, kAnger, "angerMeter");
    meter.fill->SetFillAmount(0.f);
    // The two names differ by one letter: angryMeter takes the panel's bar, angerMeter the fill
    // inside it.
    manager.angryMeter = meter.bar;
    manager.angerMeter = meter.fill;
    manager.timerText = meter.text;

    // Without a cart the drink and the food stay unset, yet the rest is built and the mission is
    // still registered.
    if (ctx.otherFoodCart) {
        const auto [drink, food] = BuildDrinkAndFood(*ctx.otherFoodCart);
        manager.missionDrink = drink;
        manager.missionFood = food;
    } else {
        engine::Log::Warning("AngryPassengerContent: no food cart to put the drink and the food on.");
    }
    for (auto* t : BuildTrash(c)) manager.trashObjects.emplace_back(t);

    using Type = game::Mission3DeliveryPoint::DeliveryType;
    // The offsets put the drink at x -0.83 and the food at -1.05, so the two stand 0.22 apart on
    // the table.
    BuildDeliveryPoint("drinkDeliveryPoint", c, Type::Drink, kSeat.x + 0.12f);
    BuildDeliveryPoint("foodDeliveryPoint", c, Type::Food, kSeat.x - 0.1f);

    // Same aisle side and turn as the stands for the left seats in the cabin service mission; the
    // second one is 3 further along the aisle, at z -1.1.
    Marker("scenarioStandAngry", c, {0.15f, kCabinFloorY + kMarkerLift, kSeat.z}, 90.f);
    Marker("scenarioStandAngryAway", c, {0.15f, kCabinFloorY + kMarkerLift, kSeat.z + 3.f}, 90.f);
    // Registered once the manager's fields are filled. The flow sets missions up in order of
    // registration, so the place of this builder among the others matters.
    ctx.flow.Register(manager);
}

}  // namespace scenes::level
