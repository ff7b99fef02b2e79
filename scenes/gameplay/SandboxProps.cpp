/*
 * Builds the static and interactive props of the play mat under a single root at the origin, so
 * the local positions the builders use are also world positions. Each builder creates its shapes,
 * adds the game components and wires a kiosk's tap event to them. The listeners capture
 * engine::Ref handles by value and test them before use, because a target may be gone by the time
 * of the tap. What must outlast a launch goes through PersistentEnableState, each with its own
 * preference key. The helpers at the end are shared with the other sandbox builders.
 */
#include "scenes/gameplay/SandboxProps.h"

#include <cmath>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Outline.h"
#include "game/interaction/DelayScript.h"
#include "game/interaction/DoorState.h"
#include "game/interaction/EatPropsController.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/interaction/TapToInteract.h"
#include "game/interaction/TapToUIInteract.h"
#include "game/interaction/WaypointFollower.h"
#include "game/state/PlaySoundEffects.h"
#include "scenes/common/Geometry.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;
using namespace scenes::geo;

namespace {

// The play mat lies to the right of the player's start, clear of the
// security area and the way to the stairs.
constexpr float kMatTop = 0.06f;
const glm::vec4 kWood{0.62f, 0.42f, 0.24f, 1.f};
const glm::vec4 kMetal{0.55f, 0.58f, 0.62f, 1.f};

// The table is an unscaled empty object, so its top and legs are placed in plain metres from the
// mat's surface. The legs reach 0.8 m and the top spans 0.79 to 0.85 m.
void BuildTable(Transform* root) {
    const glm::vec3 at{10.5f, kMatTop, 8.f};
    auto& table = GameObject::Create("sandboxTable", root);
    table.transform().localPosition = at;
    Box("sandboxTableTop", &table.transform(), {0.f, 0.82f, 0.f}, {1.4f, 0.06f, 0.8f}, {kWood});
    for (float x : {-0.62f, 0.62f})
        for (float z : {-0.32f, 0.32f})
            Box("sandboxTableLeg", &table.transform(), {x, 0.4f, z}, {0.06f, 0.8f, 0.06f}, {kWood});

    // Crate and ball hang under the root rather than the table, as they get carried away. Their
    // heights follow from the table's surface at 0.85: the crate's underside is at 1.03 - 0.175 =
    // 0.855 and the ball's at 1.0 - 0.15 = 0.85. A change to the table's height has to be made
    // here as well.
    auto& crate = Box("sandboxCrate", root, at + glm::vec3(-0.25f, 1.03f, 0.f), glm::vec3(0.35f),
                      {{0.85f, 0.55f, 0.2f, 1.f}});
    MakePickable(crate, 2.f);
    auto& ball =
        Sphere("sandboxBall", root, at + glm::vec3(0.35f, 1.0f, 0.1f), 0.15f, {{0.9f, 0.2f, 0.25f, 1.f}});
    MakePickable(ball, 0.5f);

    // Where a visitor stands to reach the table, for tools and scenarios.
    auto& view = GameObject::Create("sandboxViewPoint", root);
    view.transform().localPosition = at + glm::vec3(0.f, 0.f, 1.6f);
}

// A suitcase that pops when tapped, and a kiosk that makes it hop a moment
// after its button is pressed.
void BuildSuitcase(Transform* root) {
    auto& suitcase = Box("sandboxSuitcase", root, {11.f, kMatTop + 0.3f, 13.f}, {0.7f, 0.5f, 0.25f},
                         {{0.2f, 0.35f, 0.75f, 1.f}});
    suitcase.transform().SetLocalEulerAngles({0.f, 20.f, 0.f});
    // As a child of a scaled box, the handle is measured in fractions of the suitcase. Its centre
    // is 0.6 * 0.5 = 0.3 m above the suitcase's centre and it is 0.2 * 0.5 = 0.1 m high, so it
    // starts right at the top face, 0.25 m up.
    Box("sandboxSuitcaseHandle", &suitcase.transform(), {0.f, 0.6f, 0.f}, {0.3f, 0.2f, 0.3f},
        {{0.1f, 0.1f, 0.1f, 1.f}, false});
    auto& tween = suitcase.AddComponent<engine::Tween>();
    // Read back after the box is built, so the pop grows from the real proportions: the width goes
    // from 0.7 to 0.875. Scaling from 1 would turn the suitcase into a cube.
    const glm::vec3 size = suitcase.transform().localScale;
    tween.AddScale("Pop", size, size * 1.25f, 0.15f).ease = engine::Ease::OutQuad;
    // Both ends are absolute positions taken from where the suitcase rests now. Moving it after
    // this line would make the hop jump back to the old spot.
    auto& hop = tween.AddMove("Hop", suitcase.transform().localPosition,
                              suitcase.transform().localPosition + glm::vec3(0.f, 0.5f, 0.f), 0.25f);
    hop.loop = engine::TweenLoop::PingPong;
    hop.loops = 2;
    hop.ease = engine::Ease::OutQuad;
    auto& tap = suitcase.AddComponent<game::TapToInteract>();
    tap.tweenObj = &suitcase;
    // Tracks are found by name, so this has to match the "Pop" track added above.
    tap.doTweenString = "Pop";
    tap.delay = 0.25f;

    auto& kiosk =
        MakeKiosk(root, "sandboxKioskButton", "HOP!", {9.6f, kMatTop, 12.f}, -90.f, ui::palette::kButton);
    // The press passes through two events: the tap starts the delay, and the delay's own event
    // half a second later restarts the hop.
    auto& delay = kiosk.gameObject().AddComponent<game::DelayScript>();
    delay.time = 0.5f;
    engine::Ref<game::DelayScript> delayRef(delay);
    engine::Ref<engine::Tween> tweenRef(tween);
    kiosk.tapEvent.AddListener([delayRef] {
        if (delayRef) delayRef->CallDelay();
    });
    delay.delayEvent.AddListener([tweenRef] {
        if (tweenRef) tweenRef->Restart("Hop");
    });
}

// A cage with a parrot; its button swings the door open, the cage goes
// 1.5 s later and the open door 5 s after that, for good.
void BuildCage(Transform* root) {
    const glm::vec3 at{15.f, kMatTop, 7.f};
    const float w = 1.2f, h = 1.4f;
    auto& cage = GameObject::Create("cage", root);
    cage.transform().localPosition = at;
    auto* c = &cage.transform();
    Box("cageFloor", c, {0.f, 0.03f, 0.f}, {w, 0.06f, w}, {kWood});
    Box("cageRoof", c, {0.f, h, 0.f}, {w + 0.1f, 0.06f, w + 0.1f}, {kMetal});
    // Seven bars per side, 0.2 m apart: t runs from -0.6 at i = 0 to 0.6 at i = 6. Only the back
    // and the two sides get bars here, as the front is closed by the door.
    for (int i = 0; i <= 6; ++i) {
        const float t = -w / 2 + w * float(i) / 6.f;
        Box("cageBar", c, {t, h / 2, -w / 2}, {0.03f, h, 0.03f}, {kMetal});
        Box("cageBar", c, {-w / 2, h / 2, t}, {0.03f, h, 0.03f}, {kMetal});
        Box("cageBar", c, {w / 2, h / 2, t}, {0.03f, h, 0.03f}, {kMetal});
    }
    auto& parrot = GameObject::Create("parrot", c);
    parrot.transform().localPosition = {0.f, 0.5f, 0.f};
    Sphere("parrotBody", &parrot.transform(), {0.f, 0.f, 0.f}, 0.14f, {{0.15f, 0.75f, 0.25f, 1.f}});
    Sphere("parrotHead", &parrot.transform(), {0.f, 0.18f, 0.04f}, 0.08f, {{0.9f, 0.2f, 0.15f, 1.f}, false});
    Box("parrotPerch", c, {0.f, 0.35f, 0.f}, {0.8f, 0.03f, 0.03f}, {kWood});
    auto& cageState = cage.AddComponent<game::PersistentEnableState>();
    cageState.preferenceKey = "Sandbox_CageState";
    // The value used while nothing is stored under the key, where 1 means shown. A first launch
    // therefore starts with the cage in place, and the door below does the same.
    cageState.keyValue = 1;

    // The door hangs on its left hinge at the front of the cage.
    auto& door = GameObject::Create("mainCageDoor", root);
    // The door's origin is the hinge itself, at (14.4, 0.06, 7.6), and its bars run from x = 0 to
    // w. Turning the object about y therefore swings it like a door and not about its middle. It
    // is a child of the root because it has to stay visible for a while after the cage is hidden.
    door.transform().localPosition = at + glm::vec3(-w / 2, 0.f, w / 2);
    for (int i = 0; i <= 6; ++i)
        Box("cageDoorBar", &door.transform(), {w * float(i) / 6.f, h / 2, 0.f}, {0.03f, h, 0.03f}, {kMetal});
    Box("cageDoorFrame", &door.transform(), {w / 2, h - 0.05f, 0.f}, {w, 0.05f, 0.05f}, {kMetal});
    auto& doorTween = door.AddComponent<engine::Tween>();
    doorTween.AddRotate("OpenCage", {0.f, 0.f, 0.f}, {0.f, 110.f, 0.f}, 0.8f).ease = engine::Ease::OutQuad;
    auto& doorState = door.AddComponent<game::PersistentEnableState>();
    doorState.preferenceKey = "Sandbox_CageDoorState";
    doorState.keyValue = 1;

    // Off the cage itself: hiding the cage must not end the opening.
    auto& controllerGo = GameObject::Create("cageController", root);
    controllerGo.AddComponent<game::PlaySoundEffects>();
    auto& opener = controllerGo.AddComponent<game::DoorState>();
    opener.doorAnim = &doorTween;
    opener.cage = &cage;
    opener.mainCageDoor = &door;

    // The button is a child of the cage, so it disappears together with it and cannot be pressed
    // once the cage is gone. Its position is relative to the cage's centre.
    auto& button =
        MakeKiosk(c, "cageButton", "OPEN", {w / 2 + 0.5f, 0.f, w / 2 + 0.2f}, 0.f, ui::palette::kButtonGreen);
    engine::Ref<game::DoorState> openerRef(opener);
    button.tapEvent.AddListener([openerRef] {
        if (openerRef) openerRef->PlayDoorAnim();
    });
}

// A fruit stand that puts out one more fruit per press, across launches.
void BuildFruitStand(Transform* root) {
    const glm::vec3 at{13.f, kMatTop, 15.f};
    auto& stand = GameObject::Create("fruitStand", root);
    stand.transform().localPosition = at;
    Box("fruitStandCrate", &stand.transform(), {0.f, 0.35f, 0.f}, {1.5f, 0.7f, 0.6f}, {kWood});
    auto& controller = stand.AddComponent<game::EatPropsController>();
    // One colour for each pass of the loop below; more fruits need more entries here, or the index
    // runs past the end.
    const glm::vec4 colours[] = {{1.f, 0.8f, 0.1f, 1.f}, {1.f, 0.5f, 0.05f, 1.f}, {0.8f, 0.1f, 0.1f, 1.f}};
    for (int i = 0; i < 3; ++i) {
        auto& holder = GameObject::Create("eatableProps" + std::to_string(i), &stand.transform());
        // The holders stand at x = -0.45, 0 and 0.45. The crate's top is at 0.7, so a fruit of
        // radius 0.11 centred at 0.82 clears it by 1 cm.
        holder.transform().localPosition = {-0.45f + 0.45f * float(i), 0.82f, 0.f};
        auto& fruit =
            Sphere("fruit" + std::to_string(i), &holder.transform(), {0.f, 0.f, 0.f}, 0.11f, {colours[i]});
        // Has to come before the body is made kinematic, since that line uses the Rigidbody added
        // here without a null check.
        MakePickable(fruit, 0.3f);
        // It waits on the stand until picked.
        fruit.GetComponent<engine::Rigidbody>()->isKinematic = true;
        auto& state = holder.AddComponent<game::PersistentEnableState>();
        // The index is part of the saved key. Reordering the fruits or renaming the key would
        // detach them from what earlier launches stored.
        state.preferenceKey = "Sandbox_Eatable" + std::to_string(i);
        state.keyValue = 0;
        // The state acts on the holder's first child, the fruit, so the holder itself stays active
        // and the fruit has to be its child 0. With a keyValue of 0 the fruit is hidden until it
        // has been put out.
        state.child = true;
        controller.eatableProps.emplace_back(&holder);
    }
    auto& button = MakeKiosk(root, "feedButton", "MORE FRUIT", at + glm::vec3(1.3f, 0.f, 0.4f), 0.f,
                             ui::palette::kButtonBlue);
    engine::Ref<game::EatPropsController> controllerRef(controller);
    button.tapEvent.AddListener([controllerRef] {
        if (controllerRef) controllerRef->EnableEatableProps();
    });
}

// A baggage tug with its cart, driving a loop on the apron beyond the mat.
void BuildBaggageTug(Transform* root) {
    // The corners of a 5 by 14 m rectangle in driving order. The mat ends at x = 21, so the loop
    // starting at x = 24 stays clear of it.
    const glm::vec3 corners[] = {{24.f, 0.f, 6.f}, {29.f, 0.f, 6.f}, {29.f, 0.f, 20.f}, {24.f, 0.f, 20.f}};
    auto& tug = GameObject::Create("baggageTug", root);
    auto* t = &tug.transform();
    Box("tugBody", t, {0.f, 0.45f, 0.f}, {1.3f, 0.6f, 2.f}, {{0.95f, 0.75f, 0.1f, 1.f}});
    Box("tugCab", t, {0.f, 1.05f, 0.35f}, {1.1f, 0.6f, 0.8f}, {{0.2f, 0.25f, 0.3f, 1.f}});
    for (float x : {-0.7f, 0.7f})
        for (float z : {-0.65f, 0.65f}) {
            auto& wheel =
                Cylinder("tugWheel", t, {x, 0.25f, z}, 0.25f, 0.2f, {{0.08f, 0.08f, 0.08f, 1.f}, false});
            // A cylinder stands upright by default; the quarter turn about z lays its axis across
            // the tug. The centre height equals the radius, so the wheel just touches the ground.
            wheel.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
        }
    // Forward is -z, so the cart at +z trails behind. It begins at z = 1.4, 0.4 m after the tug's
    // body ends.
    Box("tugCart", t, {0.f, 0.5f, 2.4f}, {1.3f, 0.4f, 2.f}, {{0.4f, 0.42f, 0.45f, 1.f}});
    Box("tugCartBag0", t, {-0.3f, 0.9f, 2.1f}, {0.5f, 0.4f, 0.7f}, {{0.6f, 0.15f, 0.2f, 1.f}});
    Box("tugCartBag1", t, {0.3f, 0.85f, 2.7f}, {0.5f, 0.3f, 0.6f}, {{0.15f, 0.4f, 0.6f, 1.f}});

    auto& mover = tug.AddComponent<game::WaypointFollower>();
    mover.moveSpeed = 3.f;
    mover.rotateSpeed = 4.f;
    for (size_t i = 0; i < std::size(corners); ++i) {
        // Waypoints belong to the root, because as children of the tug they would move along with
        // it and never be reached.
        auto& wp = GameObject::Create("waypoints" + std::to_string(i), root);
        wp.transform().localPosition = corners[i];
        // Facing the next corner, so the tug starts out pointing its way.
        const glm::vec3 d = corners[(i + 1) % std::size(corners)] - corners[i];
        // Forward is -z, hence both signs are flipped. From the first corner d is (5, 0, 0), and
        // atan2(-5, 0) gives -90 degrees, which turns -z towards +x. The modulo makes the last
        // corner face the first.
        wp.transform().SetLocalEulerAngles({0.f, glm::degrees(std::atan2(-d.x, -d.z)), 0.f});
        mover.waypoints.emplace_back(&wp.transform());
    }
}

}  // namespace

// Call this after the holder has its first child and its key, otherwise it returns without
// changing anything. It reads the preference with the state's own default, so a key never stored
// with keyValue 0 hides the child. Only a value of exactly 1 shows it.
void ShowIfEarned(GameObject& holder) {
    auto* state = holder.GetComponent<game::PersistentEnableState>();
    engine::Transform* first = holder.transform().GetChild(0);
    if (!state || !first || state->preferenceKey.empty()) return;
    first->gameObject().SetActive(engine::Prefs::GetInt(state->preferenceKey, state->keyValue) == 1);
}

GameObject& Point(const std::string& name, Transform* parent, glm::vec3 at) {
    auto& go = GameObject::Create(name, parent);
    go.transform().localPosition = at;
    return go;
}

// Everything a player can pick up: on the "Pickable" layer, a body, an
// outline, and carried at its own size (the shapes are scaled unit meshes).
game::PickableObject& MakePickable(GameObject& go, float mass) {
    go.layer = engine::LayerMask::NameToLayer("Pickable");
    go.AddComponent<engine::Rigidbody>().mass = mass;
    auto& outline = go.AddComponent<engine::Outline>();
    outline.outlineColor = {0.2f, 1.f, 0.3f, 1.f};
    // Starts switched off, so a pickable shows no highlight just for existing.
    outline.SetEnabled(false);
    auto& pickable = go.AddComponent<game::PickableObject>();
    // Taken at the time of the call, so the object needs its final scale before it is passed in.
    pickable.scaleValue = go.transform().localScale;
    return pickable;
}

// A standing sign with a world-space button the player taps from close by.
game::TapToUIInteract& MakeKiosk(Transform* parent, const std::string& name, const std::string& label,
                                 glm::vec3 position, float yawDegrees, glm::vec4 color) {
    // The sign faces its local +z. The button object carries the plain name, while the parts
    // around it add a suffix to it, so names must be unique per kiosk for lookups to work.
    auto& stand = GameObject::Create(name + "Stand", parent);
    stand.transform().localPosition = position;
    stand.transform().SetLocalEulerAngles({0.f, yawDegrees, 0.f});
    // The post stands behind the board so it never covers the button.
    Box(name + "Post", &stand.transform(), {0.f, 0.6f, -0.1f}, {0.12f, 1.2f, 0.12f}, {kMetal});
    Box(name + "Board", &stand.transform(), {0.f, 1.35f, -0.03f}, {0.9f, 0.5f, 0.04f},
        {{0.1f, 0.12f, 0.18f, 1.f}});

    // 100 canvas units to 0.8 m, just in front of the board.
    auto& canvasGo = GameObject::Create(name + "Canvas", &stand.transform());
    canvasGo.layer = engine::LayerMask::NameToLayer("UI");
    // The board's front face is at z = -0.03 + 0.02 = -0.01, so the canvas floats 1 cm before it
    // and the two don't flicker into each other. At 0.8 by 0.4 m it leaves a 5 cm rim of the board
    // on every side.
    canvasGo.transform().localPosition = {0.f, 1.35f, 0.f};
    canvasGo.transform().localScale = glm::vec3(0.008f);
    auto& canvas = canvasGo.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::WorldSpace;
    canvas.rectTransform().sizeDelta = {100.f, 50.f};
    auto& button = ui::Panel(canvasGo.transform(), name, {0.5f, 0.5f}, {0, 0}, {96, 44}, color);
    ui::Label(button.transform(), name + "Label", label, 14, {0.5f, 0.5f}, {0, 0}, {92, 40},
              engine::TextAnchor::MiddleCenter, ui::palette::kText, true);
    // Where a visitor stands to use it, for tools and scenarios.
    auto& view = GameObject::Create(name + "ViewPoint", &stand.transform());
    // Follows the stand's yaw. The hop kiosk at (9.6, 12) is turned by -90 degrees, so its +z
    // points to -x and the view point lands at x = 8.1.
    view.transform().localPosition = {0.f, 0.f, 1.5f};
    return button.gameObject().AddComponent<game::TapToUIInteract>();
}

void BuildSandboxProps(engine::Scene&) {
    auto& sandbox = GameObject::Create("SandboxProps");
    auto* root = &sandbox.transform();
    // Raised by half its thickness, so the mat spans y = 0 to 0.06 and its surface is kMatTop,
    // which the props on it are placed from. The height in kMatSize has to stay equal to kMatTop.
    Box("sandboxMat", root, kMatCentre + glm::vec3(0.f, kMatTop / 2, 0.f), kMatSize,
        {{0.35f, 0.62f, 0.4f, 1.f}});
    BuildTable(root);
    BuildSuitcase(root);
    BuildCage(root);
    BuildFruitStand(root);
    BuildBaggageTug(root);
}

}  // namespace scenes
