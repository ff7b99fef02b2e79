/*
 * Runs the cage opening as one coroutine: animation and sound first, then the cage's removal and
 * the task unlock, and last the door's saved state. Missing references are skipped, so the
 * sequence still reaches its end.
 */
#include "game/interaction/DoorState.h"

#include "game/interaction/PersistentEnableState.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/state/MG_GameHandler.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PlaySoundEffects.h"

namespace game {

namespace {
void ClearPersistentState(const engine::Ref<engine::GameObject>& object) {
    if (!object) return;
    if (auto* state = object->GetComponent<PersistentEnableState>()) state->SetEnableState(0);
}
}  // namespace

void DoorState::PlayDoorAnim() {
    StartRoutine(OpenRoutine());
}

engine::Routine DoorState::OpenRoutine() {
    if (doorAnim) doorAnim->Restart("OpenCage");
    if (auto* sound = GetComponent<PlaySoundEffects>()) sound->PlaySound(5);
    co_await engine::Seconds(1.5f);
    // Clears the saved state while the cage is still active, before hiding it.
    ClearPersistentState(cage);
    if (cage) cage->SetActive(false);
    if (auto& ui = MG_UIManager::instance) {
        ui->DisplayText(2);
        ui->DisplayElsaText(1);
        // Unlocking needs both the UI manager and the objective display; without either, the cage
        // still opens but task 1 stays as it was.
        if (ObjectiveDisplay::Instance) {
            ObjectiveDisplay::Instance->UnlockTask(1);
            if (ui->claimBtn) ui->claimBtn->SetEnabled(true);
            if (MG_GameHandler::instance) MG_GameHandler::instance->EnableArrow(true);
        }
    }
    co_await engine::Seconds(5.f);
    ClearPersistentState(mainCageDoor);
}

}  // namespace game
