#include "scenes/gameplay/AirlinerLevel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/InteractKeys.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionDropPoint.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionStartTrigger.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/state/HudFocus.h"
#include "game/state/MG_GameHandler.h"
#include "scenes/content/GameContent.h"
#include "scenes/gameplay/LevelParts.h"
#include "scenes/gameplay/MissionContent.h"

namespace scenes {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using namespace scenes::level;

namespace {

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

void BuildAirlinerLevel(engine::Scene&, const PlayerParts& player, const ShellParts& shell) {
    auto& level = GameObject::Create("AirlinerLevel");
    Transform& root = level.transform();
    const MissionUi ui = BuildMissionUi();
    // E on a desktop: the missions' one-choice buttons, after pick and close.
    if (player.keys) player.keys->actionButtons = {ui.placeButton, ui.scannerButton};

    // The objective bar starts (and lays its entries out) before the flow
    // runs the missions' set-up; the flow then sets every mission up in the
    // order they are registered below, the gameplay manager first.
    auto& managers = GameObject::Create("MissionManagers", &root);
    auto& barGo = GameObject::Create("ObjectiveBarController", &managers.transform());
    auto& bar = barGo.AddComponent<game::ObjectiveBarController>();
    auto& flow = GameObject::Create("MissionFlow", &managers.transform()).AddComponent<game::MissionFlow>();
    auto& gm =
        GameObject::Create("GameplayManager", &managers.transform()).AddComponent<game::GameplayManager>();

    const OutsideParts outside = BuildOutside(root);
    const CabinParts cabin = BuildCabin(root, ui.placeButton);

    // ---- gameplay manager: the shared mission interface and boarding ----
    gm.GameplayObjectivesArray = content::ObjectiveTexts();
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
    gm.pauseUi = shell.pauseUi;
    gm.levelCompleteUi = ui.levelCompleteUi;
    gm.levelCompleteText = ui.levelCompleteText;
    gm.levelFailedText = ui.levelFailedText;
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

    // ---- the missions, one content builder each ----
    flow.Register(gm);
    MissionContext ctx{root, managers.transform(), ui, outside, cabin, gm, flow};
    const SecurityParts checkpoint = BuildSecurityCheckContent(ctx);

    BuildCabinServiceContent(ctx);
    BuildAngryPassengerContent(ctx);
    BuildTurbulenceContent(ctx);
    BuildLostLuggageContent(ctx);
    BuildMissionCutscene();

    // ---- boarding start and the player ----
    auto& trigger = outside.startTrigger->AddComponent<game::MissionStartTrigger>();
    trigger.missionNumber = game::StageNumber(game::MissionStage::Boarding);
    trigger.preMissionSpawnPoint = checkpoint.preMissionSpawnPoint;
    trigger.missionStartPoint = cabin.missionStartPoint;
    if (player.body) {
        trigger.player = player.body;
        // The stage decides where the player starts: in the cabin unless the
        // start trigger sends it out to the security check.
        player.body->SetPositionAndRotation(cabin.missionStartPoint->position(),
                                            cabin.missionStartPoint->rotation());
    } else {
        engine::Log::Warning("AirlinerLevel: no player body in the scene; the missions will not move it.");
    }
    if (player.cameraRig) {
        trigger.playerChild = player.cameraRig;
        auto& childPoint =
            Marker("missionStartChildPoint", cabin.missionStartPoint, player.cameraRig->localPosition);
        childPoint.transform().localRotation = player.cameraRig->localRotation;
        trigger.missionStartChildPoint = &childPoint.transform();
    }
    // The missions' markers point the way on a mission only, not in the sandbox.
    // From the markers' registry, not a walk over every component of the level.
    if (auto& focus = game::HudFocus::instance)
        for (auto* marker : engine::ComponentRegistry<engine::WaypointMarker>::All())
            if (marker->transform().IsChildOf(level.transform()))
                focus->AddMarker(game::HudFocus::Focus::Mission, *marker);
}

}  // namespace scenes
