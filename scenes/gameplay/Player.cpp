#include "scenes/gameplay/Player.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/HeadBob.h"
#include "engine/input/LookPad.h"
#include "engine/input/JoystickView.h"
#include "engine/input/MoveJoystick.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/MarkerKeepOut.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Text.h"
#include "game/interaction/HandPose.h"
#include "game/interaction/InteractKeys.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PlayerHandController.h"
#include "game/interaction/RunToggle.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/PreferenceManager.h"
#include "scenes/characters/CharacterLook.h"
#include "scenes/characters/CharacterRig.h"
#include "scenes/common/Geometry.h"
#include "scenes/common/UiKit.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr glm::vec3 kStart{0.f, 0.f, 8.f};
constexpr float kEyeHeight = 1.6f;

std::shared_ptr<engine::AnimatorController> HandController(const std::string& name, float length, bool loop) {
    auto controller = engine::AnimatorController::Create(name);
    controller->AddState(name, engine::AnimationClip::Create(name, length, loop));
    return controller;
}

// A monkey arm reaching into the view from the lower right: forearm, palm
// and a thumb. No colliders: the hands never get in the way of the ray.
GameObject& BuildHand(engine::Transform& camera, engine::MoveJoystick& stick) {
    auto& hand = GameObject::Create("Hand", &camera);
    hand.layer = engine::LayerMask::NameToLayer("Player");
    hand.transform().localPosition = {0.28f, -0.3f, -0.55f};
    auto& model = GameObject::Create("HandModel", &hand.transform());
    model.layer = hand.layer;
    model.transform().SetLocalEulerAngles({-12.f, 18.f, 0.f});
    // The arm wears the fur of the monkey picked in the menu, named after it.
    int monkey = game::PreferenceManager::GetSelectedMonkey();
    if (monkey < 0 || size_t(monkey) >= characters::MonkeyLooks().size()) monkey = 0;
    characters::BuildMonkeyArm(model.transform(), monkey);
    if (auto* arm = model.transform().Find("monkeyArm")) arm->gameObject().name = "monkeyArm" + std::to_string(monkey);
    for (auto* child : model.GetComponentsInChildren<engine::Transform>(true))
        child->gameObject().layer = hand.layer;

    hand.AddComponent<engine::Animator>();
    auto& controller = hand.AddComponent<game::PlayerHandController>();
    controller.idleController = HandController("HandIdle", 2.f, true);
    controller.walkController = HandController("HandWalk", 0.7f, true);
    controller.pickController = HandController("HandPick", 0.5f, false);
    controller.moveJoystick = &stick;
    hand.AddComponent<game::HandPose>().model = &model.transform();
    return hand;
}

game::InteractKeys& BuildHud(game::PickDropController& controller, engine::MoveJoystick& stick,
                             engine::FirstPersonController& fpc) {
    using namespace scenes::ui;
    // Below the shell's panels, so a pause or level-complete panel covers it.
    auto& canvas = MakeCanvas("PlayerHud", engine::CanvasOrder::Hud);
    auto& root = canvas.transform();

    auto& fill = Panel(root, "fillImage", {0.5f, 0.5f}, {0, 0}, {96, 96}, {1.f, 0.85f, 0.2f, 0.9f}, false);
    fill.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::JoystickRing);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = 2;
    fill.SetFillAmount(0.f);
    fill.raycastTarget = false;

    auto& cursor = Panel(root, "cursorImage", {0.5f, 0.5f}, {0, 0}, {40, 40}, {1.f, 1.f, 1.f, 1.f}, false);
    cursor.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Crosshair);
    cursor.raycastTarget = false;

    // One slot at the lower right: at most one of pick and close shows, and
    // drop only while holding.
    const glm::vec2 corner{1.f, 0.f}, slot{-230.f, 230.f}, size{300.f, 130.f};
    auto& pick = MakeButton(root, "pickBtn", "PICK", corner, slot, size, palette::kButtonGreen, 48);
    auto& drop = MakeButton(root, "dropBtn", "DROP", corner, slot, size, palette::kButton, 48);
    auto& close = MakeButton(root, "altButton", "CLOSE", corner, slot, size, palette::kButtonBlue, 48);
    for (auto* b : {&pick, &drop, &close}) {
        b->gameObject().AddComponent<engine::MarkerKeepOut>();
        b->gameObject().SetActive(false);
    }

    // The movement stick's ring where the left thumb rests, over a dark disc
    // so that it reads on the bright cabin walls as well as on the sky.
    auto& stickBase =
        Panel(root, "moveJoystickBase", {0.f, 0.f}, {260, 260}, {236, 236}, {0.05f, 0.07f, 0.12f, 0.3f}, false);
    stickBase.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Circle);
    stickBase.raycastTarget = false;
    auto& stickRing =
        Panel(root, "moveJoystickRing", {0.f, 0.f}, {260, 260}, {240, 240}, {1.f, 1.f, 1.f, 0.35f}, false);
    stickRing.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::JoystickRing);
    stickRing.raycastTarget = false;
    // Edge markers keep off the thumb's place: the ring and the corner the thumb reaches it from.
    Element(stickRing.transform(), "moveJoystickThumbArea", {0.5f, 0.5f}, {-70, -70}, {380, 380})
        .AddComponent<engine::MarkerKeepOut>();
    auto& knob = Panel(stickRing.transform(), "moveJoystickKnob", {0.5f, 0.5f}, {0, 0}, {100, 100},
                       {1.f, 1.f, 1.f, 0.8f}, false);
    knob.sprite = engine::Sprite::Builtin(engine::BuiltinSprite::Circle);
    knob.raycastTarget = false;
    // Shown with the touch controls, at the stick's own opacity.
    auto& view = canvas.gameObject().AddComponent<engine::JoystickView>();
    view.joystick = &stick;
    view.ring = &stickRing;
    view.knob = &knob;
    view.base = &stickBase;

    // Above the stick, where the left thumb reaches: a phone has no Shift key.
    auto& run = MakeButton(root, "runBtn", "RUN", {0.f, 0.f}, {260, 470}, {220, 100}, palette::kPanel, 40);
    auto& toggle = canvas.gameObject().AddComponent<game::RunToggle>();
    toggle.controller = &fpc;
    toggle.button = &run;
    toggle.label = run.gameObject().GetComponentInChildren<engine::Text>(true);
    run.gameObject().AddComponent<engine::MarkerKeepOut>();
    run.gameObject().SetActive(false);

    controller.pickBtn = &pick;
    controller.dropBtn = &drop;
    controller.altButton = &close;
    controller.cursorImage = &cursor;
    controller.fillImage = &fill;

    auto& keys = canvas.gameObject().AddComponent<game::InteractKeys>();
    keys.pickBtn = &pick;
    keys.dropBtn = &drop;
    keys.altButton = &close;
    return keys;
}

}  // namespace

PlayerParts BuildPlayer(engine::Scene&, const ShellParts& shell) {
    auto& body = GameObject::Create("Player");
    body.tag = "Player";
    body.layer = engine::LayerMask::NameToLayer("Player");
    body.transform().localPosition = kStart;
    auto& cc = body.AddComponent<engine::CharacterController>();
    cc.height = 1.8f;
    cc.radius = 0.3f;
    cc.center = {0.f, 0.9f, 0.f};
    auto& stick = body.AddComponent<engine::MoveJoystick>();
    body.AddComponent<engine::LookPad>();

    auto& rig = GameObject::Create("cameraRig", &body.transform());
    rig.layer = body.layer;
    rig.transform().localPosition = {0.f, kEyeHeight, 0.f};
    rig.AddComponent<engine::HeadBob>();
    auto& camObj = GameObject::Create("MainCamera", &rig.transform());
    camObj.tag = "MainCamera";
    camObj.layer = body.layer;
    auto& camera = camObj.AddComponent<engine::Camera>();
    camera.nearClipPlane = 0.05f;  // the hands sit close to the eye
    camObj.AddComponent<engine::AudioListener>();

    auto& fpc = body.AddComponent<engine::FirstPersonController>();
    fpc.cameraRoot = &rig.transform();
    fpc.playerCamera = &camera;
    fpc.joystick = &stick;

    // Objects without a hold point of their own are carried here, in front
    // of the camera and a little to the right.
    auto& hold = GameObject::Create("holdPoint", &camObj.transform());
    hold.layer = body.layer;
    hold.transform().localPosition = {0.12f, -0.38f, -1.f};
    auto& controller = hold.AddComponent<game::PickDropController>();
    controller.pickableLayer = engine::LayerMask::GetMask({"Default", "Pickable"});

    BuildHand(camObj.transform(), stick);
    auto& keys = BuildHud(controller, stick, fpc);

    // The shell's handler gives the player's camera to the weapons.
    if (shell.handler) shell.handler->mainCam = &camera;
    return {&body.transform(), &rig.transform(), &camera, &controller, &keys};
}

}  // namespace scenes
