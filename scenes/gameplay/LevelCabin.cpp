// The cabin: a single aisle between rows of paired seats with seated
// passengers, overhead bins on both sides (three on the left with doors that
// swing shut), the bags of the boarding mission with a drop point under
// each of their bins, the cabin door and the front galley.
#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Room.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/MissionDropPoint.h"
#include "scenes/characters/CharacterClips.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;
using geo::Look;

namespace {

// Colours shared by several parts of the cabin; one-off colours stand where they are used.
constexpr glm::vec4 kCarpet{0.22f, 0.26f, 0.36f, 1.f};
constexpr glm::vec4 kLining{0.9f, 0.9f, 0.88f, 1.f};
constexpr glm::vec4 kBin{0.84f, 0.85f, 0.86f, 1.f};
constexpr glm::vec4 kSeat{0.14f, 0.22f, 0.5f, 1.f};
constexpr glm::vec4 kHeadrest{0.92f, 0.92f, 0.95f, 1.f};
constexpr glm::vec4 kSteel{0.68f, 0.7f, 0.74f, 1.f};
constexpr glm::vec4 kWindowPane{0.55f, 0.75f, 0.95f, 1.f};

// Row 0 is the foremost at z -8.5 and row 11 the last at z 3.6; the rows face towards negative z,
// where the door and galley are.
constexpr int kRows = 12;
constexpr float kFirstRowZ = -8.5f, kRowPitch = 1.1f;
// From left to right: 0 and 3 are the window seats, 1 and 2 the aisle seats. Code below relies on
// these indices, for instance kSeatX[2] for the bags.
constexpr std::array<float, 4> kSeatX{-1.5f, -0.95f, 0.95f, 1.5f};
// Rows whose left bin has a door and whose right aisle seat holds a bag.
constexpr std::array<int, 3> kBagRows{1, 5, 9};
// Heights here are cabin coordinates and not offsets from kCabinFloorY, so a change of floor
// height does not carry the bins along. The x values are for the left side; the right side negates
// them.
constexpr float kBinBottom = 3.9f, kBinTop = 4.5f, kBinInner = -1.2f, kBinWall = -1.9f;
// Must stay shorter than the distance between bag rows, now 4 * 1.1 = 4.4, or neighbouring doors
// would overlap.
constexpr float kBinDoorLength = 2.0f;
constexpr float kBinsFrom = -9.5f, kBinsTo = 15.5f;

// Solid and Visual differ only in the second value they give to Look.
Look Solid(glm::vec4 c) {
    return Look{c, true};
}
Look Visual(glm::vec4 c) {
    return Look{c, false};
}

// Centre of a row along the cabin: row 5 is at -8.5 + 5 * 1.1 = -3.0.
float RowZ(int row) {
    return kFirstRowZ + kRowPitch * float(row);
}

// Applies to the object and its children, so call it once the child boxes exist.
void SetLayer(GameObject& go, const char* layer) {
    go.SetLayerRecursively(engine::LayerMask::NameToLayer(layer));
}

// Builds the hull's inside from z -20 to 16. The Room box in BuildCabin repeats these measures as
// plain numbers, so a new length, midZ, width or wall height has to be entered there too.
void BuildShell(Transform* c) {
    const float length = 36.f, midZ = -2.f;
    const float wallH = 2.7f, wallY = kCabinFloorY + wallH * 0.5f;
    Box("cabinFloor", c, {0.f, kCabinFloorY - 0.1f, midZ}, {3.8f, 0.2f, length}, Solid(kCarpet));
    // The runner's underside rests on the floor and its top is 6 mm higher, so the two surfaces do
    // not flicker through each other.
    Box("cabinAisleRunner", c, {0.f, kCabinFloorY + 0.003f, 0.f}, {0.7f, 0.006f, 26.f},
        Visual({0.5f, 0.15f, 0.18f, 1.f}));
    Box("cabinCeiling", c, {0.f, kCabinFloorY + wallH + 0.1f, midZ}, {3.8f, 0.2f, length}, Solid(kLining));
    Box("cabinWallRight", c, {1.95f, wallY, midZ}, {0.1f, wallH, length}, Solid(kLining));
    // Left wall with the doorway from z -12.6 to -11.4, 2.1 m high.
    const float doorFront = kDoorZ - 0.6f, doorRear = kDoorZ + 0.6f, doorTop = kCabinFloorY + 2.1f;
    // The two pieces fill what the doorway leaves of the wall: 7.4 in front and 27.4 behind, which
    // with the 1.2 gap makes 36.
    const float frontLen = doorFront - (midZ - length * 0.5f), rearLen = (midZ + length * 0.5f) - doorRear;
    Box("cabinWallLeftFront", c, {-1.95f, wallY, doorFront - frontLen * 0.5f}, {0.1f, wallH, frontLen},
        Solid(kLining));
    Box("cabinWallLeftRear", c, {-1.95f, wallY, doorRear + rearLen * 0.5f}, {0.1f, wallH, rearLen},
        Solid(kLining));
    // What is left between the doorway's top and the ceiling: 2.7 - 2.1 = 0.6.
    const float aboveH = kCabinFloorY + wallH - doorTop;
    Box("cabinWallAboveDoor", c, {-1.95f, doorTop + aboveH * 0.5f, kDoorZ}, {0.1f, aboveH, 1.2f},
        Solid(kLining));
    Box("cabinBulkheadFront", c, {0.f, wallY, midZ - length * 0.5f}, {3.8f, wallH, 0.1f}, Solid(kLining));
    // Stands slightly proud of the bulkhead, whose inner face is 0.05 from its centre, so the door
    // is not buried in it.
    Box("cockpitDoor", c, {0.f, kCabinFloorY + 1.0f, midZ - length * 0.5f + 0.06f}, {0.9f, 2.0f, 0.04f},
        Visual({0.45f, 0.47f, 0.52f, 1.f}));
    Box("cabinBulkheadRear", c, {0.f, wallY, midZ + length * 0.5f}, {3.8f, wallH, 0.1f}, Solid(kLining));
    Box("exitSign", c, {0.f, kCabinFloorY + 2.5f, kDoorZ + 1.5f}, {0.5f, 0.15f, 0.04f},
        Visual({0.1f, 0.8f, 0.25f, 1.f}));

    // One number per z position, counted up even where the left pane is left out, so left and
    // right panes with the same number face each other.
    int pane = 0;
    for (float z = -17.f; z <= 15.f; z += 1.f) {
        // Leaves out the left pane that would sit in the doorway.
        if (std::abs(z - kDoorZ) >= 1.f)
            Box("cabinWindowLeft" + std::to_string(pane), c, {-1.89f, 4.05f - 0.05f, z},
                {0.02f, 0.34f, 0.25f}, Visual(kWindowPane));
        Box("cabinWindowRight" + std::to_string(pane), c, {1.89f, 4.0f, z}, {0.02f, 0.34f, 0.25f},
            Visual(kWindowPane));
        ++pane;
    }
    auto& strip = Box("cabinLightStrip", c, {0.f, kCabinFloorY + wallH - 0.01f, midZ}, {0.3f, 0.02f, 34.f},
                      Visual({1.f, 0.97f, 0.88f, 1.f}));
    if (auto* mr = strip.GetComponent<engine::MeshRenderer>()) mr->material()->emission = {0.8f, 0.78f, 0.7f};
    // Lamps stand at z -17, -9, -1, 7 and 15; with 8 between them and a range of 9, their light
    // overlaps along the whole aisle.
    for (int i = 0; i < 5; ++i) {
        auto& lamp = GameObject::Create("cabinLight" + std::to_string(i), c);
        lamp.transform().localPosition = {0.f, kCabinFloorY + 2.4f, -17.f + 8.f * float(i)};
        auto& light = lamp.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.range = 9.f;
        light.intensity = 0.9f;
    }
}

// The group is given no position of its own, so the parts are placed in cabin coordinates. Counter
// and lavatory stand against opposite walls and leave x -0.7 to 1.0 free to walk through.
void BuildGalley(Transform* c) {
    auto& galley = GameObject::Create("galley", c);
    Transform* g = &galley.transform();
    Box("galleyCounter", g, {1.45f, kCabinFloorY + 0.5f, -17.6f}, {0.9f, 1.0f, 4.6f}, Solid(kSteel));
    // Lies on the counter: its underside is at 1.0 and its top at 1.04 above the floor, which is
    // where the coffee machine stands.
    Box("galleyWorktop", g, {1.45f, kCabinFloorY + 1.02f, -17.6f}, {0.94f, 0.04f, 4.64f},
        Visual({0.3f, 0.3f, 0.32f, 1.f}));
    Box("galleyCabinets", g, {1.6f, kCabinFloorY + 2.15f, -17.6f}, {0.6f, 0.8f, 4.6f}, Solid(kSteel));
    Box("galleyCoffeeMachine", g, {1.6f, kCabinFloorY + 1.25f, -18.6f}, {0.4f, 0.42f, 0.4f},
        Solid({0.1f, 0.1f, 0.12f, 1.f}));
    Box("galleyOven", g, {1.55f, kCabinFloorY + 1.3f, -17.0f}, {0.5f, 0.5f, 0.7f},
        Solid({0.2f, 0.2f, 0.22f, 1.f}));
    Box("galleyTrolley", g, {1.2f, kCabinFloorY + 0.5f, -15.0f}, {0.4f, 1.0f, 0.8f},
        Solid({0.75f, 0.2f, 0.2f, 1.f}));
    Box("lavatory", g, {-1.3f, kCabinFloorY + 1.2f, -18.6f}, {1.2f, 2.4f, 2.6f}, Solid(kLining));
    Box("lavatoryDoor", g, {-0.69f, kCabinFloorY + 1.0f, -18.6f}, {0.02f, 1.9f, 0.8f},
        Visual({0.6f, 0.62f, 0.66f, 1.f}));
}

// Two of the cabin crew in uniform by the door, across from it, greeting whoever comes aboard.
void DoorCrew(Transform* c) {
    characters::RigOptions options;
    options.matchStride = false;
    // The two yaws lie 15 degrees either side of 90, so the pair is turned by equal amounts in
    // opposite senses. Both stand right of the aisle's centre line.
    characters::BuildHumanoid("cabinCrew0", c, {1.15f, kCabinFloorY, kDoorZ + 0.9f}, 75.f, characters::CrewLook(0),
                              options);
    characters::BuildHumanoid("cabinCrew1", c, {1.3f, kCabinFloorY, kDoorZ - 0.7f}, 105.f, characters::CrewLook(1),
                              options);
}

// A seated passenger on the rig, its feet on the floor in front of the seat.
engine::Animator& SeatedPassenger(Transform* parent, int index, glm::vec3 seat, glm::vec4 shirt,
                                  glm::vec4 skin) {
    // The index varies the figure, then shirt, skin and height are overruled so that the caller
    // sets the colours and the body fits the seat.
    auto look = characters::VariedLook(index);
    look.shirt = shirt;
    look.skin = skin;
    look.height = 1.f;  // sized to the seat
    characters::RigOptions options;
    // Passengers 1, 4, 7 and so on get the other seated set, so neighbours do not all move alike.
    options.controller = characters::SeatedSet(index % 3 == 1);
    options.matchStride = false;
    // Takes off the 0.53 seat height that BuildSeats added, which puts the feet on the cabin
    // floor.
    const glm::vec3 feet{seat.x, seat.y - 0.53f, seat.z + 0.02f};
    return *characters::BuildHumanoid("animatorsNPCs" + std::to_string(index), parent, feet, 0.f, look,
                                      options)
                .animator;
}

// Builds the rows from front to back and each row from left to right, seating passengers on the
// way. The running passenger number names the figure and picks its look, so a change to who sits
// where renumbers everyone after it.
void BuildSeats(Transform* c, CabinParts& parts) {
    static constexpr std::array<glm::vec4, 8> shirts{{{0.85f, 0.25f, 0.25f, 1.f},
                                                      {0.25f, 0.6f, 0.3f, 1.f},
                                                      {0.9f, 0.75f, 0.2f, 1.f},
                                                      {0.55f, 0.3f, 0.7f, 1.f},
                                                      {0.2f, 0.5f, 0.85f, 1.f},
                                                      {0.95f, 0.5f, 0.7f, 1.f},
                                                      {0.35f, 0.35f, 0.35f, 1.f},
                                                      {0.95f, 0.55f, 0.2f, 1.f}}};
    static constexpr std::array<glm::vec4, 3> skins{
        {{0.96f, 0.8f, 0.66f, 1.f}, {0.72f, 0.52f, 0.36f, 1.f}, {0.45f, 0.3f, 0.2f, 1.f}}};
    int passenger = 0;
    for (int row = 0; row < kRows; ++row) {
        auto& rowGo = GameObject::Create("seatRow" + std::to_string(row), c);
        Transform* rt = &rowGo.transform();
        const float z = RowZ(row);
        for (size_t s = 0; s < kSeatX.size(); ++s) {
            const float x = kSeatX[s];
            const std::string n = std::to_string(s);
            Box("seatBase" + n, rt, {x, kCabinFloorY + 0.2f, z}, {0.46f, 0.4f, 0.42f},
                Visual({0.3f, 0.3f, 0.32f, 1.f}));
            // The cushion's top is 0.46 + 0.07 = 0.53 above the floor. Passengers here and the
            // bags in BuildBagsAndDropPoints use that 0.53, so change them together.
            Box("seatCushion" + n, rt, {x, kCabinFloorY + 0.46f, z}, {0.52f, 0.14f, 0.5f}, Solid(kSeat));
            auto& back = Box("seatBack" + n, rt, {x, kCabinFloorY + 0.9f, z + 0.28f}, {0.52f, 0.8f, 0.1f},
                             Solid(kSeat));
            back.transform().SetLocalEulerAngles({-8.f, 0.f, 0.f});
            Box("seatHeadrest" + n, rt, {x, kCabinFloorY + 1.22f, z + 0.33f}, {0.4f, 0.16f, 0.06f},
                Visual(kHeadrest));
            // Window seats are taken, and a few aisle seats; the bags' seats stay free.
            const bool window = s == 0 || s == 3;
            // The bag rows 1, 5 and 9 and the taken right aisle seats in rows 2, 6 and 10 do not
            // meet at present; this check keeps a passenger off a bag's seat if either pattern
            // changes.
            const bool bagSeat = s == 2 && std::find(kBagRows.begin(), kBagRows.end(), row) != kBagRows.end();
            const bool aisleTaken = (s == 1 && row % 3 == 0) || (s == 2 && row % 4 == 2);
            if (!bagSeat && (window || aisleTaken)) {
                // Passengers hang under the cabin, not under their row. The skin index uses
                // whole-number division and runs 0, 2, 1, 1, 0, 2, so skins do not simply repeat
                // in step with the shirts.
                auto& a = SeatedPassenger(c, passenger, {x, kCabinFloorY + 0.53f, z},
                                          shirts[size_t(passenger) % shirts.size()],
                                          skins[size_t(passenger * 7 / 3) % skins.size()]);
                // Both lists grow together, so the same index means the same passenger in each.
                parts.seatedAnimators.push_back(&a);
                parts.passengers.push_back({row, int(s), {x, kCabinFloorY + 0.53f, z}, &a.gameObject()});
                ++passenger;
            }
        }
    }
}

// Makes a hinge a door the player can close: its outline and marker start
// off; the pick/drop controller and the mission turn them on.
// The marker rides on the door's `panel` (`lift` above its centre), where the
// player aims to close it, and swings with it (a fixed offset from the hinge
// once hung in the open bins' mouths, under the doors swung up, where a look
// closes nothing).
game::PickableObject& Closable(GameObject& hinge, Transform& panel, const char* label, glm::vec3 lift,
                               glm::vec3 closedEuler, float closeDuration) {
    // Outline, marker and PickableObject all sit on the hinge, since the hinge is what turns; the
    // panel only serves as the marker's target.
    auto& outline = hinge.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& marker = hinge.AddComponent<engine::WaypointMarker>();
    marker.target = &panel;
    marker.offset = lift;
    marker.label = label;
    marker.SetEnabled(false);
    auto& door = hinge.AddComponent<game::PickableObject>();
    // The hinge's current rotation is the open pose set by the caller; this gives the pose to
    // close to and how long that takes.
    door.isClosable = true;
    door.closedRotation = closedEuler;
    door.closeDuration = closeDuration;
    door.outline = &outline;
    // Comes last so that the panel and fittings, already children of the hinge, get the layer as
    // well.
    SetLayer(hinge, "Pickable");
    return door;
}

game::PickableObject& BinDoor(Transform* c, int index, float z) {
    const std::string name = "compartmentDoors" + std::to_string(index);
    auto& hinge = GameObject::Create(name, c);
    // The hinge runs along the bin's top inner edge, and the panel hangs 0.6 below it in the
    // hinge's own space, just covering the opening down to kBinBottom.
    hinge.transform().localPosition = {kBinInner, kBinTop, z};
    hinge.transform().SetLocalEulerAngles(kOpenBinEuler);  // the scene starts with the bins open
    Transform* h = &hinge.transform();
    const float height = kBinTop - kBinBottom;
    // The panel is 0.04 shorter than the opening: each end partition is 0.04 thick and centred on
    // the opening's end, so it takes 0.02 on either side.
    auto& panel = Box(name + "Panel", h, {0.02f, -height * 0.5f, 0.f}, {0.04f, height, kBinDoorLength - 0.04f},
                      Solid(kBin));
    Box(name + "Latch", h, {0.05f, -height + 0.08f, 0.f}, {0.03f, 0.05f, 0.3f},
        Visual({0.3f, 0.3f, 0.32f, 1.f}));
    return Closable(hinge, panel.transform(), "BIN", {}, kClosedBinEuler, 0.6f);
}

// Lays a shelf and a top along the left side and closes the front with doors and fixed pieces in
// turn. The right side is one closed box. Fills parts.compartments, which BuildBagsAndDropPoints
// reads by index.
void BuildBins(Transform* c, CabinParts& parts) {
    auto& bins = GameObject::Create("overheadBins", c);
    Transform* b = &bins.transform();
    const float depth = kBinInner - kBinWall, midX = (kBinInner + kBinWall) * 0.5f;
    const float len = kBinsTo - kBinsFrom, midZ = (kBinsTo + kBinsFrom) * 0.5f;
    const float height = kBinTop - kBinBottom, midY = (kBinTop + kBinBottom) * 0.5f;
    Box("binShelfLeft", b, {midX, kBinBottom - 0.025f, midZ}, {depth, 0.05f, len}, Visual(kBin));
    Box("binTopLeft", b, {midX, kBinTop + 0.025f, midZ}, {depth, 0.05f, len}, Visual(kBin));
    // The extra 0.1 matches the left side's shelf and top, 0.05 each.
    Box("binsRight", b, {-midX, midY, midZ}, {depth, height + 0.1f, len}, Visual(kBin));
    Box("binsRightSeam", b, {-kBinInner - 0.005f, midY - 0.1f, midZ}, {0.01f, 0.02f, len}, Visual(kSteel));

    // Fixed fronts between the doors, partitions at each door's ends.
    float from = kBinsFrom;
    // `from` marks how far the front is closed. Doors span -8.4 to -6.4, -4 to -2 and 0.4 to 2.4,
    // so fixed pieces fill -9.5 to -8.4, -6.4 to -4, -2 to 0.4 and 2.4 to 15.5. This needs
    // kBagRows in rising order.
    int fixedIndex = 0;
    auto fixedFront = [&](float a, float z1) {
        // Skips slivers, and also a negative length where a door begins before the last one ended.
        if (z1 - a < 0.05f) return;
        Box("binFront" + std::to_string(fixedIndex++), b, {kBinInner + 0.02f, midY, (a + z1) * 0.5f},
            {0.04f, height, z1 - a}, Visual(kBin));
    };
    for (size_t i = 0; i < kBagRows.size(); ++i) {
        const float z = RowZ(kBagRows[i]);
        const float start = z - kBinDoorLength * 0.5f, end = z + kBinDoorLength * 0.5f;
        fixedFront(from, start);
        from = end;
        for (float pz : {start, end})
            Box("binPartition" + std::to_string(i) + (pz == start ? "A" : "B"), b, {midX, midY, pz},
                {depth, height, 0.04f}, Visual(kBin));
        // Door i belongs to kBagRows[i]; the bags rely on this order.
        parts.compartments.push_back(&BinDoor(c, int(i), z));
    }
    fixedFront(from, kBinsTo);
}

// Needs BuildBins to have run, because each bag is tied to parts.compartments[i]. Bag, drop point
// and door with the same index belong together, and `colours` needs an entry for each bag row.
void BuildBagsAndDropPoints(Transform* c, CabinParts& parts, engine::Button* placeButton) {
    static constexpr std::array<glm::vec4, 3> colours{
        {{0.8f, 0.15f, 0.15f, 1.f}, {0.15f, 0.55f, 0.25f, 1.f}, {0.45f, 0.25f, 0.65f, 1.f}}};
    const glm::vec3 bagSize{0.55f, 0.38f, 0.35f};
    for (size_t i = 0; i < kBagRows.size(); ++i) {
        const std::string n = std::to_string(i);
        const float z = RowZ(kBagRows[i]);

        auto& bagGo = GameObject::Create("missionObjects" + n, c);
        // Half the bag's height above the 0.53 cushion plus a 0.01 gap, so the body starts just
        // clear of the seat instead of inside it.
        bagGo.transform().localPosition = {kSeatX[2], kCabinFloorY + 0.53f + bagSize.y * 0.5f + 0.01f, z};
        Box("missionObjects" + n + "Body", &bagGo.transform(), {0.f, 0.f, 0.f}, bagSize, Visual(colours[i]));
        Box("missionObjects" + n + "Handle", &bagGo.transform(), {0.f, bagSize.y * 0.5f + 0.04f, 0.f},
            {0.22f, 0.05f, 0.05f}, Visual({0.1f, 0.1f, 0.1f, 1.f}));
        Box("missionObjects" + n + "Tag", &bagGo.transform(), {bagSize.x * 0.5f + 0.01f, 0.f, 0.f},
            {0.02f, 0.12f, 0.08f}, Visual({1.f, 0.9f, 0.3f, 1.f}));
        // The collider sits on the bag object beside the Rigidbody and covers the body only;
        // handle and tag stick out of it.
        bagGo.AddComponent<engine::BoxCollider>().size = bagSize;
        auto& rb = bagGo.AddComponent<engine::Rigidbody>();
        rb.mass = 8.f;
        auto& outline = bagGo.AddComponent<engine::Outline>();
        outline.SetEnabled(false);
        auto& bag = bagGo.AddComponent<game::PickableObject>();
        bag.isMissionObject = true;
        bag.respectiveCompartment = parts.compartments[i];
        bag.scaleValue = glm::vec3(0.7f);
        bag.outline = &outline;
        SetLayer(bagGo, "Pickable");
        parts.bags.push_back(&bag);

        // The volume reaches from the bin down over the aisle, where the player stands.
        auto& dropGo = GameObject::Create("missionDropPoint" + n, c);
        // Spans x -1.15 to 0.35 and from the floor to 2.0 above it. It is 1.8 long against 4.4
        // between bag rows, so the volumes do not overlap.
        dropGo.transform().localPosition = {-0.4f, kCabinFloorY + 1.0f, z};
        dropGo.AddComponent<engine::BoxCollider>().size = {1.5f, 2.0f, kBinDoorLength - 0.2f};
        auto& spot = GameObject::Create("dropPoint", &dropGo.transform());
        // Set as a position in the scene, not relative to the drop volume, so it matches the bin
        // only while the cabin keeps its identity pose. The bag's centre comes to 3.9 + 0.19 +
        // 0.01 = 4.1, just above the shelf.
        spot.transform().SetPosition(
            {(kBinInner + kBinWall) * 0.5f, kBinBottom + bagSize.y * 0.5f + 0.01f, z});
        auto& drop = dropGo.AddComponent<game::MissionDropPoint>();
        drop.requiredObject = &bag;
        drop.dropPoint = &spot.transform();
        // The drop points share this one button.
        drop.placeButton = placeButton;
        parts.dropPoints.push_back(&drop);

        // A standing place in the middle of the aisle, level with the bag's row.
        Marker("scenarioStandBag" + n, c, {0.f, kCabinFloorY + kMarkerLift, z}, 180.f);
    }
}

game::PickableObject& BuildCabinDoor(Transform* c) {
    // Hinged at the doorway's rear edge; it opens inwards along the cabin.
    auto& hinge = GameObject::Create("mainDoor", c);
    // Hinge height is the floor and its z is the doorway's rear edge, so the panel's offsets below
    // run forward, towards negative z.
    hinge.transform().localPosition = {-1.95f, kCabinFloorY, kDoorZ + 0.6f};
    hinge.transform().SetLocalEulerAngles(kOpenDoorEuler);
    Transform* h = &hinge.transform();
    // Covers z -1.18 to -0.02 from the hinge, leaving 0.02 at each end of the 1.2 doorway; the
    // height of 2.1 matches the opening in BuildShell.
    auto& panel = Box("mainDoorPanel", h, {0.f, 1.05f, -0.6f}, {0.1f, 2.1f, 1.16f}, Solid({0.8f, 0.82f, 0.85f, 1.f}));
    Box("mainDoorWindow", h, {0.06f, 1.45f, -0.6f}, {0.02f, 0.3f, 0.25f}, Visual(kWindowPane));
    // On the cabin side of the panel and near its free edge, away from the hinge.
    Box("mainDoorHandle", h, {0.08f, 1.0f, -1.0f}, {0.04f, 0.06f, 0.3f}, Visual({0.95f, 0.6f, 0.1f, 1.f}));
    return Closable(hinge, panel.transform(), "DOOR", {0.f, 0.15f, 0.f}, kClosedDoorEuler, 1.f);
}

}  // namespace

// Builds the cabin under `root` and returns pointers into it for the mission code. The objects
// belong to the scene, so the pointers are good only as long as those objects exist.
CabinParts BuildCabin(Transform& root, engine::Button* placeButton) {
    CabinParts parts;
    // Identity pose: the doors' local rotations are their world rotations.
    auto& cabin = GameObject::Create("Cabin", &root);
    Transform* c = &cabin.transform();
    BuildShell(c);
    // The shell's walls hide the seats and passengers from the apron, and the
    // apron from the aisle, but through the doorway (the hull and the wall
    // around it). The box is the walls' inner faces: the walls themselves,
    // which stick out through the hull, are always drawn.
    auto& room = cabin.AddComponent<engine::Room>();
    // The inner faces follow from BuildShell: walls centred at 1.95 and bulkheads at -20 and 16,
    // each 0.1 thick, give 1.9, -19.95 and 15.95.
    room.box = engine::Bounds::FromMinMax({-1.9f, kCabinFloorY, -19.95f}, {1.9f, kCabinFloorY + 2.7f, 15.95f});
    // Reaches 0.1 past the doorway at both sides and the top, and right through the wall's
    // thickness.
    room.openings.push_back(engine::Bounds::FromMinMax({-2.25f, kCabinFloorY, kDoorZ - 0.7f},
                                                       {-1.8f, kCabinFloorY + 2.2f, kDoorZ + 0.7f}));
    BuildGalley(c);
    DoorCrew(c);
    BuildSeats(c, parts);
    // Has to come before the bags, which look up their bin doors in parts.compartments.
    BuildBins(c, parts);
    BuildBagsAndDropPoints(c, parts, placeButton);
    parts.mainDoor = &BuildCabinDoor(c);

    // In the aisle, 1.2 behind the centre of the door.
    auto& start = Marker("missionStartPoint", c, {0.f, kCabinFloorY + kPlayerStartLift, kDoorZ + 1.2f}, 180.f);
    parts.missionStartPoint = &start.transform();
    Marker("scenarioStandDoor", c, {0.f, kCabinFloorY + kMarkerLift, kDoorZ + 1.8f}, 90.f);
    return parts;
}

}  // namespace scenes::level
