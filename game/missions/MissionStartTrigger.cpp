#include "game/missions/MissionStartTrigger.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/FirstPersonController.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdsManager.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/missions/SecurityMissionManager.h"

namespace game {

namespace {
float SignedDegrees(float degrees) {
    return std::remainder(degrees, 360.f);
}
}  // namespace

void MissionStartTrigger::Awake() {
    if (!triggerCollider) triggerCollider = GetComponent<engine::Collider>();
    if (triggerCollider) triggerCollider->isTrigger = true;
}

void MissionStartTrigger::Start() {
    AdsManager::HideMrec();
    if (engine::Prefs::GetInt("Level", 0) != 0) {
        gameObject().SetActive(false);
        return;
    }
    if (engine::Prefs::GetInt("Mission", -1) < missionNumber) {
        if (player && preMissionSpawnPoint) PlacePlayer(*preMissionSpawnPoint, nullptr);
        if (GameplayManager::instance) GameplayManager::instance->ShowMessage("Check the Passengers.");
        engine::Prefs::SetInt("Mission", -1);
        return;
    }
    missionStarted = true;
    gameObject().SetActive(false);
}

void MissionStartTrigger::OnTriggerEnter(engine::Collider& other) {
    if (missionStarted || !other.CompareTag("Player")) return;
    auto& security = SecurityMissionManager::instance;
    if (!security || !security->missionCompleted) {
        if (GameplayManager::instance)
            GameplayManager::instance->ShowMessage("FIRST COMPLETE THE SECURITY CHECK.");
        return;
    }
    StartMission();
}

void MissionStartTrigger::PlacePlayer(const engine::Transform& point, const engine::Transform* childPoint) {
    auto* controller = player->gameObject().GetComponent<engine::CharacterController>();
    const bool wasEnabled = controller && controller->enabled();
    if (wasEnabled) controller->SetEnabled(false);
    player->SetPositionAndRotation(point.position(), point.rotation());
    if (childPoint && playerChild) {
        playerChild->localPosition = childPoint->localPosition;
        playerChild->localRotation = childPoint->localRotation;
    }
    if (wasEnabled) controller->SetEnabled(true);
    // The first-person kit keeps its own yaw and pitch; hand it the new pose
    // or it turns the body back on its next frame.
    if (auto* fpc = player->gameObject().GetComponent<engine::FirstPersonController>()) {
        const float yaw = SignedDegrees(point.eulerAngles().y);
        const float pitch = childPoint ? SignedDegrees(childPoint->localEulerAngles().x) : fpc->pitch();
        fpc->SetLook(yaw, pitch);
    }
}

void MissionStartTrigger::StartMission() {
    missionStarted = true;
    if (player && missionStartPoint) PlacePlayer(*missionStartPoint, missionStartChildPoint.get());

    engine::Prefs::SetInt("Mission", missionNumber);
    engine::Prefs::Save();
    if (triggerCollider) triggerCollider->SetEnabled(false);
    engine::Log::Info("MISSION 1 STARTED");

    auto& gm = GameplayManager::instance;
    if (!gm) return;
    const int stage = engine::Prefs::GetInt("Mission", 0);
    if (gm->mainDoor) gm->mainDoor->gameObject().SetActive(stage >= 0);
    if (gm->plainStairs) gm->plainStairs->SetActive(stage < 0);

    if (gm->mainDoor) gm->mainDoor->transform().SetEulerAngles(gm->naturalRotation);
    for (auto& door : gm->compartmentDoors)
        if (door) door->transform().SetEulerAngles(gm->targetNaturalRotationCompartments);

    engine::Prefs::SetInt("Level", 1);
    gm->ShowMessage("Mission 1 Started.");
    if (gm->objectiveBarUi) gm->objectiveBarUi->SetActive(true);
    gm->HideAllTicks();

    for (auto& bag : gm->missionObjects) {
        if (!bag) continue;
        bag->gameObject().SetActive(true);
        if (bag->outline) bag->outline->SetEnabled(true);
    }
    gm->FillObjectiveTexts(stage + 1);
    if (ObjectiveBarController::instance) ObjectiveBarController::instance->SetupObjectives();
}

}  // namespace game
