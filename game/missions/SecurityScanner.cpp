/*
 * Holds the in-hand flag that SecurityMissionManager consults before an inspection and a decision,
 * and passes pickups and drops on to that manager. The flag is updated before the manager is
 * called, so its handlers see the new state.
 */
#include "game/missions/SecurityScanner.h"

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/missions/SecurityMissionManager.h"

namespace game {

SKYMONKEY_FIELDS(SecurityScanner, .Field("IsScannerInHand", [](const SecurityScanner& s) {
                                      return s.IsScannerInHand();
                                  }).Field("firstTime", &SecurityScanner::firstTime))

void SecurityScanner::ScannerPickedUp() {
    // Later pickups skip this block; otherwise each would complete whichever bar objective is
    // current by then.
    if (!firstTime) {
        firstTime = true;
        if (GameplayManager::instance) GameplayManager::instance->ShowTick(0);
        if (ObjectiveBarController::instance) ObjectiveBarController::instance->CompleteCurrentObjective();
    }
    isScannerInHand_ = true;
    engine::Log::Info("Scanner picked up = True");
    if (auto& manager = SecurityMissionManager::instance) {
        manager->ShowScannerButton();
        // The marker stays on both in hand and dropped, until the mission is completed.
        manager->SetScannerMarker(!manager->missionCompleted);
        manager->OnScannerPickedUp();
    }
}

void SecurityScanner::ScannerDropped() {
    isScannerInHand_ = false;
    if (auto& manager = SecurityMissionManager::instance) {
        manager->HideScannerButton();
        manager->SetScannerMarker(!manager->missionCompleted);
    }
}

// Sets the flag without touching the tick, the bar or the marker; passing false does not notify
// the manager.
void SecurityScanner::SetScannerState(bool state) {
    isScannerInHand_ = state;
    if (state && SecurityMissionManager::instance) SecurityMissionManager::instance->OnScannerPickedUp();
}

}  // namespace game
