// The security checkpoint on the apron in front of the boarding stairs: a
// queue of passengers with their belongings and product pictures, the
// inspection spot with its table, the cleared and rejected points, and the
// scanner on its own table with a waypoint marker.
#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "engine/render/WaypointMarker.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/content/Content.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes::level {

using engine::GameObject;
using engine::Transform;
using geo::Box;
using geo::Cylinder;
using geo::Look;

namespace {

// With kDoorZ at -12 the lane runs along z = -11.6. The checkpoint's other z positions are offsets
// from it, so changing it shifts the whole area sideways together.
constexpr float kLaneZ = kDoorZ + 0.4f;  // the line from the queue to the stairs
// The x of the inspection spot, which the tables, arch, queue and barriers are offset from. The
// cleared area and its point use a fixed x of -9.6 instead, so they stay put when this changes.
constexpr float kSpotX = -16.f;
constexpr glm::vec4 kBarrier{0.85f, 0.85f, 0.2f, 1.f};
constexpr glm::vec4 kTable{0.55f, 0.57f, 0.6f, 1.f};

// One belonging on the inspection table, shown only during the inspection.
struct Item {
    std::string name;  // what it is, for the reader; the object is named after its field
    glm::vec3 size{0.1f};
    glm::vec4 color{1.f};
};

struct Passenger {
    glm::vec4 shirt{1.f}, skin{1.f};
    // The file's own verdict, not worked out from the products: whoever edits the list has to keep
    // the two in step.
    bool permitted = true;
    std::vector<Product> products;
    std::vector<Item> items;
};

// Exact, case-sensitive match, so "book" gives nothing. A new Product needs a row here before the
// queue file can name it.
std::optional<Product> ProductNamed(const std::string& name) {
    static const std::pair<const char*, Product> names[] = {
        {"Book", Product::Book},         {"Phone", Product::Phone}, {"Headphones", Product::Headphones},
        {"Sandwich", Product::Sandwich}, {"Knife", Product::Knife}, {"Scissors", Product::Scissors},
        {"Lighter", Product::Lighter},   {"Gun", Product::Gun}};
    for (const auto& [n, p] : names)
        if (name == n) return p;
    return std::nullopt;
}

// Reads a JSON array of exactly N numbers: 4 for a colour, 3 for a size. It writes into `out` as
// it goes, so after a failure `out` may be half filled and must be dropped, as Queue does by
// refusing the file.
template <glm::length_t N>
bool Numbers(const nlohmann::json& j, glm::vec<N, float>& out) {
    if (!j.is_array() || j.size() != N) return false;
    for (glm::length_t i = 0; i < N; ++i) {
        if (!j[size_t(i)].is_number()) return false;
        out[i] = j[size_t(i)].get<float>();
    }
    return true;
}

// security_queue.json: the passengers in queue order.
std::vector<Passenger> Queue() {
    using nlohmann::json;
    // The parser either returns the full list or sets `why` and returns nothing, so one bad entry
    // refuses the whole file and no shortened queue comes out of it.
    return content::Load<std::vector<Passenger>>(
        "security_queue.json", [](const json& j, std::string& why) -> std::optional<std::vector<Passenger>> {
            if (!j.is_object() || !j.value("passengers", json()).is_array()) {
                why = "it has no \"passengers\" list";
                return std::nullopt;
            }
            std::vector<Passenger> out;
            for (const auto& e : j["passengers"]) {
                Passenger p;
                // The object test has to come first, because value() throws on anything that is
                // not an object. A missing key falls back to a null json, which then fails its own
                // type check, so absent and wrongly typed fields take the same path.
                if (!e.is_object() || !Numbers(e.value("shirt", json()), p.shirt) ||
                    !Numbers(e.value("skin", json()), p.skin) || !e.value("permitted", json()).is_boolean()) {
                    // out.size() is the index of the entry being read, since a passenger is added
                    // only once it has passed: a fault in the third entry is reported as passenger
                    // 2.
                    why = fmt::format("passenger {} needs a shirt and a skin colour and \"permitted\"",
                                      out.size());
                    return std::nullopt;
                }
                p.permitted = e["permitted"].get<bool>();
                // A missing list counts as empty, so a passenger may have no products; the same
                // goes for the items below.
                for (const auto& name : e.value("products", json::array())) {
                    auto product = name.is_string() ? ProductNamed(name.get<std::string>()) : std::nullopt;
                    if (!product) {
                        why = fmt::format("passenger {} has an unknown product {}", out.size(), name.dump());
                        return std::nullopt;
                    }
                    p.products.push_back(*product);
                }
                for (const auto& item : e.value("items", json::array())) {
                    Item it;
                    if (!item.is_object() || !item.value("name", json()).is_string() ||
                        !Numbers(item.value("size", json()), it.size) ||
                        !Numbers(item.value("color", json()), it.color)) {
                        why = fmt::format("passenger {} has an item without a name, size or colour",
                                          out.size());
                        return std::nullopt;
                    }
                    it.name = item["name"].get<std::string>();
                    p.items.push_back(std::move(it));
                }
                out.push_back(std::move(p));
            }
            return out;
        });
}

game::SecurityNPC& QueuedPassenger(Transform* parent, int index, const Passenger& data) {
    const std::string name = "npcs" + std::to_string(index);
    // Queued along the lane behind the spot, facing it.
    auto look = characters::VariedLook(index * 2 + 1);
    // Set after VariedLook so that the file's colours win; the rest of the figure still varies
    // with the index through the odd numbers 1, 3, 5 and so on.
    look.shirt = data.shirt;
    look.skin = data.skin;
    const auto rig = characters::BuildHumanoid(
        name, parent, {kSpotX - 4.f - 1.2f * float(index), 0.f, kLaneZ}, -90.f, look);
    auto& root = *rig.root;
    auto& outline = root.AddComponent<engine::Outline>();
    outline.SetEnabled(false);
    auto& animator = *rig.animator;
    auto& npc = root.AddComponent<game::SecurityNPC>();
    npc.hasPermissionableItems = data.permitted;
    npc.outline = &outline;
    npc.animator = &animator;
    // The items are children of the passenger and travel with it. At the spot, with yaw 0, local z
    // -1.3 falls on the table's centre line, and 0.9 plus half the item's height rests its
    // underside at the table top. Item 0 goes to the left and later ones to the right.
    for (size_t i = 0; i < data.items.size(); ++i) {
        const Item& item = data.items[i];
        // In front of the passenger, on the inspection table once it stands at the spot.
        auto& go =
            Box("belongings" + std::to_string(i), &root.transform(),
                {i == 0 ? -0.35f : 0.35f, 0.9f + item.size.y * 0.5f, -1.3f}, item.size, {item.color, false});
        go.AddComponent<engine::Outline>().SetEnabled(false);
        npc.belongings.emplace_back(&go);
    }
    // Keeps the file's order, so the first product listed is the first sprite.
    for (Product p : data.products) npc.productSprites.push_back(ProductSprite(p));
    return npc;
}

game::SecurityScanner& Scanner(Transform* parent) {
    auto& root = GameObject::Create("securityScanner", parent);
    // Same x and z as the scanner table, whose top is at 0.9. Moving one means moving the other.
    root.transform().localPosition = {kSpotX + 2.4f, 0.95f, kLaneZ - 3.f};
    root.transform().SetLocalEulerAngles({0.f, 20.f, 0.f});
    Transform* r = &root.transform();
    Box("securityScannerHandle", r, {0.f, 0.f, 0.12f}, {0.06f, 0.05f, 0.26f},
        {{0.1f, 0.1f, 0.12f, 1.f}, false});
    Box("securityScannerHead", r, {0.f, 0.f, -0.12f}, {0.14f, 0.03f, 0.22f},
        {{0.98f, 0.8f, 0.1f, 1.f}, false});
    Box("securityScannerLight", r, {0.f, 0.02f, 0.f}, {0.03f, 0.02f, 0.03f},
        {{0.2f, 0.9f, 0.3f, 1.f}, false});
    // One box round handle and head together: they reach from z -0.23 to 0.25, and the collider
    // covers -0.25 to 0.25.
    root.AddComponent<engine::BoxCollider>().size = {0.14f, 0.06f, 0.5f};
    root.AddComponent<engine::Rigidbody>().mass = 0.6f;
    root.AddComponent<engine::Outline>().SetEnabled(false);
    auto& marker = root.AddComponent<engine::WaypointMarker>();
    marker.label = "SCANNER";
    marker.offset = {0.f, 0.35f, 0.f};
    marker.SetEnabled(false);
    auto& pickable = root.AddComponent<game::PickableObject>();
    (void)pickable;
    // Has to follow the three boxes above, as only children that already exist can be given the
    // layer.
    root.SetLayerRecursively(engine::LayerMask::NameToLayer("Pickable"));
    return root.AddComponent<game::SecurityScanner>();
}

}  // namespace

SecurityParts BuildSecurityArea(Transform& root) {
    SecurityParts parts;
    auto& area = GameObject::Create("SecurityArea", &root);
    Transform* a = &area.transform();

    Box("securityFloor", a, {kSpotX - 1.f, 0.006f, kLaneZ - 1.f}, {14.f, 0.012f, 7.f},
        {{0.42f, 0.44f, 0.48f, 1.f}, false});
    // Centred at 0.45 and 0.9 high, so the top is at 0.9, the height QueuedPassenger sets the
    // belongings at.
    Box("inspectionTable", a, {kSpotX, 0.45f, kLaneZ - 1.3f}, {2.2f, 0.9f, 0.9f}, {kTable, true});
    Box("inspectionTableBelt", a, {kSpotX, 0.905f, kLaneZ - 1.3f}, {2.1f, 0.01f, 0.7f},
        {{0.12f, 0.12f, 0.14f, 1.f}, false});
    Box("scannerTable", a, {kSpotX + 2.4f, 0.45f, kLaneZ - 3.f}, {1.2f, 0.9f, 0.7f}, {kTable, true});
    // The walk-through arch the passengers pass on their way to the spot.
    for (int side = -1; side <= 1; side += 2)
        Box(std::string("securityArchPost") + (side < 0 ? "A" : "B"), a,
            {kSpotX - 2.f, 1.1f, kLaneZ + float(side) * 0.55f}, {0.15f, 2.2f, 0.15f},
            {{0.8f, 0.8f, 0.84f, 1.f}, false});
    Box("securityArchTop", a, {kSpotX - 2.f, 2.25f, kLaneZ}, {0.2f, 0.2f, 1.3f},
        {{0.8f, 0.8f, 0.84f, 1.f}, false});
    // Queue barriers either side of the lane.
    for (int side = -1; side <= 1; side += 2) {
        const float z = kLaneZ + float(side) * 0.7f;
        // Centred 7 behind the spot and 8 long, the rope runs from x -19 to -27, exactly the first
        // and last of the five posts set 2 apart.
        Box(std::string("queueRope") + (side < 0 ? "A" : "B"), a, {kSpotX - 7.f, 0.9f, z},
            {8.f, 0.05f, 0.05f}, {{0.8f, 0.1f, 0.1f, 1.f}, false});
        for (int post = 0; post < 5; ++post)
            Cylinder(std::string("queuePost") + (side < 0 ? "A" : "B") + std::to_string(post), a,
                     {kSpotX - 3.f - 2.f * float(post), 0.45f, z}, 0.05f, 0.9f, {kBarrier, true});
    }
    // Its top is at 0.017 against the floor's 0.012, so the two faces don't flicker where they
    // overlap, between x -10.4 and -10.
    Box("clearedArea", a, {-9.6f, 0.012f, kLaneZ}, {1.6f, 0.01f, 1.6f}, {{0.2f, 0.7f, 0.3f, 1.f}, false});
    Box("rejectedArea", a, {kSpotX - 2.f, 0.012f, kLaneZ + 5.6f}, {3.f, 0.01f, 3.f},
        {{0.8f, 0.2f, 0.2f, 1.f}, false});
    Box("rejectedBench", a, {kSpotX - 2.f, 0.25f, kLaneZ + 6.9f}, {2.4f, 0.5f, 0.5f}, {kTable, true});

    // Yaw 0 faces -Z, towards the inspection table; the belongings' offsets rely on this.
    parts.npcTargetPoint = &Marker("npcTargetPoint", a, {kSpotX, 0.f, kLaneZ}, 0.f).transform();
    parts.acceptedPoint = &Marker("acceptedPoint", a, {-9.6f, 0.f, kLaneZ}, -90.f).transform();
    parts.rejectedPoint = &Marker("rejectedPoint", a, {kSpotX - 2.f, 0.f, kLaneZ + 5.6f}, 180.f).transform();
    // Just past the floor's edge, looking back over the scanner side at the spot: at yaw 170 the
    // line of sight drifts about 0.8 towards -X over the 4.6 to the lane, from x -15 to nearly
    // -16.
    parts.preMissionSpawnPoint =
        &Marker("preMissionSpawnPoint", a, {kSpotX + 1.f, kPlayerStartLift, kLaneZ - 4.6f}, 170.f).transform();
    Marker("scenarioStandSecurity", a, {kSpotX, kMarkerLift, kLaneZ - 2.7f}, 0.f);
    Marker("scenarioStandScanner", a, {kSpotX + 2.4f, kMarkerLift, kLaneZ - 4.1f}, 0.f);

    // npcs keeps the file's order, index 0 standing nearest the spot at x -20 and each next one
    // 1.2 further back.
    const auto queue = Queue();
    for (size_t i = 0; i < queue.size(); ++i) parts.npcs.push_back(&QueuedPassenger(a, int(i), queue[i]));
    parts.scanner = &Scanner(a);
    return parts;
}

}  // namespace scenes::level
