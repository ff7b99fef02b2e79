/*
 * Gates the start of boarding behind the security check. Start compares the saved stage with
 * missionNumber and either keeps the trigger waiting, with the player at the outside spawn point,
 * or deactivates it because the mission has been reached. While it waits, OnTriggerEnter checks
 * the security manager and calls StartMission, which moves the player and then hands over to
 * MissionFlow. missionStarted keeps a second entry from starting it again.
 */
#include "game/missions/MissionStartTrigger.h"

#include <cmath>

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/FirstPersonController.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/ads/AdsManager.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/SecurityMissionManager.h"

namespace game {

SKYMONKEY_FIELDS(MissionStartTrigger, .Field("missionNumber", &MissionStartTrigger::missionNumber)
                                          .Field("missionStarted", &MissionStartTrigger::missionStarted))

namespace {
// Maps an angle into -180 to 180, so 350 becomes -10 and 270 becomes -90. An upward or downward
// tilt thus reaches the look controller as a small signed value.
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
    // Boarding was already started from this trigger, so neither the player's position nor the
    // saved stage may be touched again.
    if (SavedStage::BoardingStartedFromTrigger()) {
        gameObject().SetActive(false);
        return;
    }
    constexpr MissionStage kWhenAbsent = MissionStage::SecurityCheck;
    // With missionNumber 0, a saved stage of -1 is lower and the trigger waits; a saved stage of 0
    // or 2 is not, and the trigger retires below.
    if (StageNumber(SavedStage::Read(kWhenAbsent)) < missionNumber) {
        if (player && preMissionSpawnPoint) PlacePlayer(*preMissionSpawnPoint, nullptr);
        if (GameplayManager::instance) GameplayManager::instance->ShowMessage("Check the Passengers.");
        SavedStage::Write(MissionStage::SecurityCheck, SavedStage::Flush::Pending);
        return;
    }
    missionStarted = true;
    gameObject().SetActive(false);
}

void MissionStartTrigger::OnTriggerEnter(engine::Collider& other) {
    if (missionStarted || !other.CompareTag("Player")) return;
    auto& security = SecurityMissionManager::instance;
    // A scene without a security manager counts as not completed, so the player gets the message
    // and boarding does not start.
    if (!security || !security->missionCompleted) {
        if (GameplayManager::instance)
            GameplayManager::instance->ShowMessage("FIRST COMPLETE THE SECURITY CHECK.");
        return;
    }
    StartMission();
}

// The caller must have checked player, which is dereferenced here at once. A null childPoint
// leaves the camera rig's local pose alone.
void MissionStartTrigger::PlacePlayer(const engine::Transform& point, const engine::Transform* childPoint) {
    auto* controller = player->gameObject().GetComponent<engine::CharacterController>();
    // Remembered so that a controller that was already off stays off after the move.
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
        // Without a child point the current pitch is passed back, so only the yaw changes.
        const float pitch = childPoint ? SignedDegrees(childPoint->localEulerAngles().x) : fpc->pitch();
        fpc->SetLook(yaw, pitch);
    }
}

// Makes no checks of its own; the security condition and the guard against a second start are in
// OnTriggerEnter.
void MissionStartTrigger::StartMission() {
    missionStarted = true;
    if (player && missionStartPoint) PlacePlayer(*missionStartPoint, missionStartChildPoint.get());
    if (triggerCollider) triggerCollider->SetEnabled(false);
    engine::Log::Info("MISSION 1 STARTED");
    // The flow saves the stage and sets the boarding mission up; "Level"
    // stays pending until a later save.
    MissionFlow::Begin(StageFromNumber(missionNumber));
    // Start reads this mark when the scene loads again and deactivates the trigger before it can
    // move the player.
    SavedStage::MarkBoardingStartedFromTrigger();
}

}  // namespace game
