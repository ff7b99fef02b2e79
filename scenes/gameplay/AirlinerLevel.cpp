#include "scenes/gameplay/AirlinerLevel.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/input/FirstPersonController.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionDropPoint.h"
#include "game/missions/MissionStartTrigger.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/missions/SecurityMissionManager.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"
#include "game/state/MG_GameHandler.h"
#include "scenes/gameplay/LevelParts.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using namespace scenes::level;

namespace {

// Objective texts by stage: entry k belongs to stage k - 1.
std::vector<game::GameplayObjectives> ObjectiveTexts() {
    return {
        {-1, {"Pick up the security scanner", "Check every passenger", "Board the airplane"}},
        {0, {"Stow each bag in its bin", "Close the overhead bins", "Close the cabin door"}},
        {1, {"Serve the food trays", "Serve the drinks", "Collect the empty trays"}},
        {2, {"Calm the angry passenger", "Keep the anger down", "Settle the cabin"}},
        {3, {"Secure the loose items", "Close the bins", "Beat the countdown"}},
        {4, {"Find the lost suitcase", "Bring it to its owner", "Land happy"}},
        {5, {"Enjoy the flight", "", ""}},
    };
}

struct PlayerRig {
    Transform* body = nullptr;
    Transform* child = nullptr;  // the camera rig directly under the body
};

// The player prefab is built before the level; its names are its builder's,
// so find it by what it is: the body carries the character controller.
PlayerRig FindPlayer() {
    PlayerRig rig;
    auto* fpc = engine::FindObjectOfType<engine::FirstPersonController>(true);
    if (fpc) rig.body = &fpc->transform();
    if (!rig.body)
        if (auto* cc = engine::FindObjectOfType<engine::CharacterController>(true))
            rig.body = &cc->transform();
    if (!rig.body) {
        engine::Log::Warning("AirlinerLevel: no player body in the scene; the missions will not move it.");
        return rig;
    }
    if (fpc && fpc->cameraRoot) rig.child = fpc->cameraRoot.get();
    if (!rig.child)
        if (auto* cam = rig.body->gameObject().GetComponentInChildren<engine::Camera>(true))
            rig.child = &cam->transform();
    // Climb to the body's direct child.
    while (rig.child && rig.child->parent() && rig.child->parent() != rig.body)
        rig.child = rig.child->parent();
    if (rig.child && rig.child->parent() != rig.body) rig.child = nullptr;
    return rig;
}

template <typename T>
std::vector<Ref<T>> Refs(const std::vector<T*>& items) {
    return {items.begin(), items.end()};
}

void Bind(engine::Button* button, std::function<void(game::GameplayManager&)> action,
          Ref<game::GameplayManager> gm) {
    button->onClick.AddListener([gm, action] {
        if (game::MG_GameHandler::instance) game::MG_GameHandler::instance->PlayBtnClkSound();
        if (gm) action(*gm);
    });
}

}  // namespace

void BuildAirlinerLevel(engine::Scene&) {
    auto& level = GameObject::Create("AirlinerLevel");
    Transform& root = level.transform();
    const MissionUi ui = BuildMissionUi();

    // Managers first: the gameplay manager's scene start must run before the
    // objective bar's, the security check's and the start trigger's.
    auto& managers = GameObject::Create("MissionManagers", &root);
    auto& gm =
        GameObject::Create("GameplayManager", &managers.transform()).AddComponent<game::GameplayManager>();
    auto& barGo = GameObject::Create("ObjectiveBarController", &managers.transform());
    auto& bar = barGo.AddComponent<game::ObjectiveBarController>();
    auto& securityGo = GameObject::Create("SecurityMissionManager", &managers.transform());
    auto& security = securityGo.AddComponent<game::SecurityMissionManager>();

    const OutsideParts outside = BuildOutside(root);
    const CabinParts cabin = BuildCabin(root, ui.placeButton);
    const SecurityParts checkpoint = BuildSecurityArea(root);

    // ---- gameplay manager ----
    gm.GameplayObjectivesArray = ObjectiveTexts();
    gm.immersiveAds = outside.immersiveAds;
    gm.plainStairs = outside.plainStairs;
    gm.animatorsNPCs = Refs(cabin.seatedAnimators);
    gm.missionObjects = Refs(cabin.bags);
    gm.compartmentDoors = Refs(cabin.compartments);
    gm.targetRotationCompartments = kClosedBinEuler;
    gm.targetNaturalRotationCompartments = kOpenBinEuler;
    gm.mainDoor = cabin.mainDoor;
    gm.naturalRotation = kOpenDoorEuler;
    gm.targetRotation = kClosedDoorEuler;
    gm.objectiveBarUi = ui.objectiveBarUi;
    gm.objectiveBarTickUi = Refs(ui.objectiveTicks);
    gm.objectiveBarText = Refs(ui.objectiveTexts);
    gm.pauseUi = engine::Runtime::Current().FindByPath("**/panels0");  // the shell's pause panel
    gm.levelCompleteUi = ui.levelCompleteUi;
    gm.levelFailedUi = ui.levelFailedUi;
    gm.msgBarUi = ui.msgBarUi;
    gm.msgBarText = ui.msgBarText;
    Ref<game::GameplayManager> gmRef(gm);
    Bind(
        ui.levelCompleteNext, [](game::GameplayManager& m) { m.RestartOrNextLevel(); }, gmRef);
    Bind(
        ui.levelCompleteHome, [](game::GameplayManager& m) { m.Home(); }, gmRef);
    Bind(
        ui.levelFailedRetry, [](game::GameplayManager& m) { m.RestartOrNextLevel(); }, gmRef);
    Bind(
        ui.levelFailedHome, [](game::GameplayManager& m) { m.Home(); }, gmRef);

    // ---- objective bar ----
    bar.objectives = Refs(ui.objectiveEntries);
    auto& barAudio = barGo.AddComponent<engine::AudioSource>();
    barAudio.playOnAwake = false;
    bar.audioSource = &barAudio;
    bar.objectiveCompleteSound = engine::SoundBank::Get("success");

    // ---- security check ----
    security.missionNumber = -1;
    security.npcs = Refs(checkpoint.npcs);
    security.npcTargetPoint = checkpoint.npcTargetPoint;
    security.acceptedPoint = checkpoint.acceptedPoint;
    security.rejectedPoint = checkpoint.rejectedPoint;
    security.securityScanner = checkpoint.scanner;
    security.acceptedButton = ui.acceptedButton;
    security.rejectedButton = ui.rejectedButton;
    security.scannerButton = ui.scannerButton;
    security.securityUI = ui.securityUI;
    security.productImage1 = ui.productImage1;
    security.productImage2 = ui.productImage2;
    auto& securityAudio = securityGo.AddComponent<engine::AudioSource>();
    securityAudio.playOnAwake = false;
    security.audioSource = &securityAudio;
    security.congratsSound = engine::SoundBank::Get("coin");
    security.wrongSound = engine::SoundBank::Get("fail");
    // The scanner's picked and dropped events drive it.
    if (auto* pickable = checkpoint.scanner->GetComponent<game::PickableObject>()) {
        Ref<game::SecurityScanner> scanner(checkpoint.scanner);
        pickable->OnPicked.AddListener([scanner] {
            if (scanner) scanner->ScannerPickedUp();
        });
        pickable->OnDropped.AddListener([scanner] {
            if (scanner) scanner->ScannerDropped();
        });
    }

    // ---- boarding start and the player ----
    const PlayerRig player = FindPlayer();
    auto& trigger = outside.startTrigger->AddComponent<game::MissionStartTrigger>();
    trigger.missionNumber = 0;
    trigger.preMissionSpawnPoint = checkpoint.preMissionSpawnPoint;
    trigger.missionStartPoint = cabin.missionStartPoint;
    if (player.body) {
        trigger.player = player.body;
        // The stage decides where the player starts: in the cabin unless the
        // start trigger sends it out to the security check.
        player.body->SetPositionAndRotation(cabin.missionStartPoint->position(),
                                            cabin.missionStartPoint->rotation());
    }
    if (player.child) {
        trigger.playerChild = player.child;
        auto& childPoint =
            Marker("missionStartChildPoint", cabin.missionStartPoint, player.child->localPosition);
        childPoint.transform().localRotation = player.child->localRotation;
        trigger.missionStartChildPoint = &childPoint.transform();
    }
}

}  // namespace scenes
