/*
 * Drives the check as a chain of callbacks guarded by shared flags. InitializeMission wires the
 * buttons, prepares the passengers and calls SpawnNextNPC, which sends one walking to the
 * inspection spot. Arrival shows the scanner button; pressing it with the scanner in hand opens
 * the decision panel, and MakeDecision sends the passenger off and spawns the next. currentNPC,
 * npcHasReachedTarget, decisionMade and missionCompleted decide which of these steps may run, so
 * they must be reset together for a new passenger. CompleteMission runs when currentNPCIndex
 * passes the end of npcs.
 */
#include "game/missions/SecurityMissionManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/ObjectiveBarController.h"
#include "game/missions/SecurityNPC.h"
#include "game/missions/SecurityScanner.h"

namespace game {

SKYMONKEY_FIELDS(SecurityMissionManager,
                 .Field("missionNumber", &SecurityMissionManager::missionNumber)
                     .Field("currentNPCIndex", &SecurityMissionManager::currentNPCIndex)
                     .Field("currentNPC", &SecurityMissionManager::currentNPC)
                     .Field("decisionMade", &SecurityMissionManager::decisionMade)
                     .Field("missionCompleted", &SecurityMissionManager::missionCompleted)
                     .Field("npcHasReachedTarget", &SecurityMissionManager::npcHasReachedTarget)
                     .Field("npcMoveSpeed", &SecurityMissionManager::npcMoveSpeed))

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void ShowMessage(const char* text) {
    if (GameplayManager::instance) GameplayManager::instance->ShowMessage(text);
}

void ShowSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    // Without a sprite the image is left as it was, which after the clearing in ShowNPCProducts
    // means hidden.
    if (!image || !sprite) return;
    image->sprite = sprite;
    // Has to follow the sprite assignment, since the native size is that of the sprite now set.
    image->SetNativeSize();
    image->gameObject().SetActive(true);
}

}  // namespace

void SecurityMissionManager::Awake() {
    instance.Claim(*this);
}

bool SecurityMissionManager::ScannerInHand() const {
    return securityScanner && securityScanner->IsScannerInHand();
}

void SecurityMissionManager::SetScannerMarker(bool enabled) {
    if (!securityScanner) return;
    if (auto* marker = securityScanner->GetComponent<engine::WaypointMarker>()) marker->SetEnabled(enabled);
}

// Leaves the progress flags alone; InitializeMission resets them when the mission is set up again.
// Passengers still walking are stopped by SecurityNPC::OnDisable when their objects are switched
// off.
void SecurityMissionManager::DisableSecurityMission() {
    SetScannerMarker(false);
    HideScannerButton();
    HideDecisionButtons();
    for (auto& npc : npcs) {
        if (!npc) continue;
        npc->HideItems();
        npc->SetOutline(false);
        npc->gameObject().SetActive(false);
    }
}

void SecurityMissionManager::InitializeMission() {
    decisionMade = false;
    missionCompleted = false;
    npcHasReachedTarget = false;
    SetScannerMarker(true);
    currentNPC.Reset();
    // SpawnNextNPC increments before it reads, so -1 makes the first passenger index 0.
    currentNPCIndex = -1;

    if (auto& gm = GameplayManager::instance; gm && gm->objectiveBarUi) gm->objectiveBarUi->SetActive(true);
    if (securityUI) securityUI->SetActive(false);

    // Pairs a button with its handler so that the three are wired by one loop; the reference
    // member avoids copying the Ref.
    struct Binding {
        engine::Ref<engine::Button>& button;
        void (SecurityMissionManager::*handler)();
    };
    for (const Binding& b : {Binding{scannerButton, &SecurityMissionManager::OnScannerButtonPressed},
                             Binding{acceptedButton, &SecurityMissionManager::OnAcceptedPressed},
                             Binding{rejectedButton, &SecurityMissionManager::OnRejectedPressed}}) {
        if (!b.button) continue;
        // Cleared first so that running InitializeMission again does not leave a button calling
        // its handler twice.
        b.button->onClick.RemoveAllListeners();
        // The listener may outlive this manager, so it holds a Ref and tests it at each press. The
        // handler is copied out because the Binding lasts only as long as the loop.
        engine::Ref<SecurityMissionManager> self(this);
        auto handler = b.handler;
        b.button->onClick.AddListener([self, handler] {
            if (self) (self.get()->*handler)();
        });
        b.button->gameObject().SetActive(false);
    }

    // An empty list stops here without completing the mission. A list made up only of empty slots
    // does go on to SpawnNextNPC, which runs past the end and completes it.
    if (npcs.empty()) {
        engine::Log::Warning("SecurityMissionManager: No NPCs assigned.");
        return;
    }
    for (auto& npc : npcs) {
        if (!npc) continue;
        npc->Initialize(this, npcTargetPoint, acceptedPoint, rejectedPoint);
        npc->HideItems();
        npc->SetOutline(false);
        npc->gameObject().SetActive(false);
    }
    SpawnNextNPC();
}

void SecurityMissionManager::SpawnNextNPC() {
    if (missionCompleted) return;
    SecurityNPC* next = nullptr;
    // Skips empty slots: with passengers in slots 0 and 2 of three, the index goes 0, then through
    // 1 to 2, and the following call reaches 3 and completes the mission.
    while (!next) {
        ++currentNPCIndex;
        if (currentNPCIndex >= int(npcs.size())) {
            CompleteMission();
            return;
        }
        next = npcs[size_t(currentNPCIndex)].get();
    }
    // All state is set before the walk begins, because a passenger already within reach arrives
    // inside MoveToTarget, and OnNPCReachedTarget compares it with currentNPC. Resetting the flags
    // afterwards would erase that arrival.
    currentNPC = next;
    decisionMade = false;
    npcHasReachedTarget = false;
    HideScannerButton();
    HideDecisionButtons();

    // Activation comes first, since SecurityNPC::StartWalk starts no movement on an inactive
    // passenger.
    next->gameObject().SetActive(true);
    next->ResetForNewCheck();
    engine::Ref<SecurityMissionManager> self(this);
    next->MoveToTarget(npcTargetPoint, npcMoveSpeed, reachDistance, [self](SecurityNPC& npc) {
        if (self) self->OnNPCReachedTarget(npc);
    });
}

void SecurityMissionManager::OnNPCReachedTarget(SecurityNPC& npc) {
    // Arrivals of a passenger that is no longer the current one are ignored, so they cannot open
    // the inspection for someone else.
    if (missionCompleted || currentNPC.get() != &npc) return;
    npcHasReachedTarget = true;
    // Shown whether or not the scanner is held; a press without it brings up the reminder.
    ShowScannerButton();
}

// Covers a scanner picked up after the passenger has arrived. Before arrival, or once a decision
// is made, it does nothing.
void SecurityMissionManager::OnScannerPickedUp() {
    if (IsMissionActive() && !missionCompleted && currentNPC && npcHasReachedTarget && !decisionMade)
        ShowScannerButton();
}

void SecurityMissionManager::OnScannerButtonPressed() {
    if (!IsMissionActive() || missionCompleted || !currentNPC || !npcHasReachedTarget || decisionMade) return;
    if (ScannerInHand()) {
        HideScannerButton();
        TryStartNPCInspection();
    } else {
        // The button stays up on this path, so the player can fetch the scanner and press again.
        ShowMessage("TAKE THE SECURITY SCANNER FIRST.");
    }
}

// Repeats the checks of the button handler because it is public and may be called directly. Here a
// missing scanner also hides the button.
void SecurityMissionManager::TryStartNPCInspection() {
    if (missionCompleted || !currentNPC || !npcHasReachedTarget) return;
    if (!ScannerInHand()) {
        HideScannerButton();
        ShowMessage("TAKE THE SECURITY SCANNER FIRST.");
        return;
    }
    if (decisionMade) return;
    currentNPC->ShowItems();
    ShowDecisionButtons();
}

void SecurityMissionManager::ShowDecisionButtons() {
    // The pictures are filled in before the panel is shown, so it does not open with those of the
    // previous passenger.
    if (currentNPC) ShowNPCProducts(*currentNPC);
    if (securityUI) securityUI->SetActive(true);
    SetShown(acceptedButton, true);
    SetShown(rejectedButton, true);
    HideScannerButton();
}

void SecurityMissionManager::HideDecisionButtons() {
    SetShown(acceptedButton, false);
    SetShown(rejectedButton, false);
    if (securityUI) securityUI->SetActive(false);
}

void SecurityMissionManager::ShowScannerButton() {
    SetShown(scannerButton, true);
}
void SecurityMissionManager::HideScannerButton() {
    SetShown(scannerButton, false);
}

void SecurityMissionManager::ShowNPCProducts(SecurityNPC& npc) {
    // Both pictures are emptied first; otherwise a passenger with one sprite would keep the second
    // picture of the one before. Sprites past the second are not shown.
    for (auto* image : {&productImage1, &productImage2}) {
        if (!*image) continue;
        (*image)->sprite = nullptr;
        (*image)->gameObject().SetActive(false);
    }
    if (npc.productSprites.size() > 0) ShowSprite(productImage1, npc.productSprites[0]);
    if (npc.productSprites.size() > 1) ShowSprite(productImage2, npc.productSprites[1]);
}

void SecurityMissionManager::MakeDecision(bool accepted) {
    if (!IsMissionActive() || missionCompleted || !currentNPC || decisionMade) return;
    // The scanner must still be held when deciding. If it was dropped after the inspection began,
    // the panel stays open and no decision is recorded.
    if (!ScannerInHand()) {
        ShowMessage("TAKE THE SECURITY SCANNER FIRST.");
        return;
    }
    // Set before anything else happens, so a second press of either button is turned away by the
    // check above.
    decisionMade = true;
    HideScannerButton();
    HideDecisionButtons();
    SecurityNPC& npc = *currentNPC;
    npc.SetOutline(false);
    npc.HideItems();

    // A decision is right when it matches the flag: accepting with true or rejecting with false.
    // Accepting with false, or rejecting with true, is wrong.
    if (accepted == npc.HasPermissionableItems()) {
        PlaySound(congratsSound);
        ShowMessage("CORRECT! PASSENGER CLEARED.");
    } else {
        PlaySound(wrongSound);
        ShowMessage("WRONG DECISION!");
    }
    engine::Ref<SecurityMissionManager> self(this);
    npc.MoveToPoint(accepted ? acceptedPoint : rejectedPoint, npcMoveSpeed, reachDistance,
                    [self](SecurityNPC& finished) {
                        if (self) self->OnNPCFinished(finished);
                    });
    // Does not wait for the departing passenger, so two can be walking at once. After the last one
    // the mission completes while that passenger is still on the way out.
    SpawnNextNPC();
}

// Works on the passenger handed in, not on currentNPC, which by now may be the next in the queue.
void SecurityMissionManager::OnNPCFinished(SecurityNPC& npc) {
    npc.HideItems();
    npc.SetOutline(false);
    npc.gameObject().SetActive(false);
}

void SecurityMissionManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void SecurityMissionManager::CompleteMission() {
    if (missionCompleted) return;
    // Set before the notifications below, so a call back into this method returns at once.
    missionCompleted = true;
    HideScannerButton();
    HideDecisionButtons();
    engine::Log::Info("SECURITY MISSION COMPLETE");
    MissionFlow::Completed(*this);
    if (auto& gm = GameplayManager::instance) {
        // ShowTick(1) addresses the second tick, hence the check for at least two.
        if (gm->objectiveBarTickUi.size() >= 2) gm->ShowTick(1);
        if (ObjectiveBarController::instance) ObjectiveBarController::instance->CompleteCurrentObjective();
        gm->ShowMessage("SECURITY CHECK COMPLETE! NOW, GO INTO THE AIRPLAIN.");
    }
}

}  // namespace game
