/*
 * Lets the player put one particular bag down inside a trigger volume during the boarding stage.
 * Enter and stay events both run PlayerInTrigger, which records the player's presence and shows
 * the button only for the right bag. The press checks everything again before CompleteDrop hands
 * the bag over, and completed then blocks further events and presses until the component is
 * enabled anew.
 */
#include "game/missions/MissionDropPoint.h"

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/WaypointMarker.h"
#include "engine/ui/Button.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"

namespace game {

SKYMONKEY_FIELDS(MissionDropPoint, .Field("requiredObject", &MissionDropPoint::requiredObject)
                                       .Field("completed", &MissionDropPoint::completed))

namespace {
bool BoardingStage() {
    return PickableObject::IsBoardingMission();
}
}  // namespace

void MissionDropPoint::Awake() {
    if (!dropCollider) dropCollider = GetComponent<engine::Collider>();
    // The volume must report overlaps through the trigger events and not block the player.
    if (dropCollider) dropCollider->isTrigger = true;
    if (!dropPoint) dropPoint = &transform();
    if (placeButton)
        placeBinding_ = engine::Listen(placeButton->onClick, *this,
                                       [](MissionDropPoint& point) { point.OnPlaceButtonPressed(); });
    SetButton(false);
}

void MissionDropPoint::OnEnable() {
    SetButton(false);
    completed = false;
    playerInside_ = false;
}

void MissionDropPoint::OnDisable() {
    SetButton(false);
    playerInside_ = false;
}

// PlayerInTrigger calls this on every stay event, so the button object is touched only when its
// state really changes.
void MissionDropPoint::SetButton(bool shown) {
    if (placeButton && placeButton->gameObject().activeSelf() != shown)
        placeButton->gameObject().SetActive(shown);
}

void MissionDropPoint::PlayerInTrigger(engine::Collider& other) {
    if (completed || !BoardingStage() || !other.CompareTag("Player") || !PickDropController::Instance) return;
    playerInside_ = true;
    auto& controller = PickDropController::Instance;
    // Looked up anew on each event, so picking up the bag while already inside shows the button,
    // and letting go of it hides the button, without leaving the volume.
    PickableObject* held = controller->isHolding ? controller->GetHeldObject() : nullptr;
    SetButton(held && requiredObject && held == requiredObject.get());
}

void MissionDropPoint::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    // The place button belongs to the volume; leaving it takes the button away.
    if (playerInside_ && !completed) SetButton(false);
    // Cleared even after a completed drop, so the flag does not outlast the player's stay.
    playerInside_ = false;
}

void MissionDropPoint::OnPlaceButtonPressed() {
    // A press can reach a point the player is not in, since the button may be shared;
    // playerInside_ filters those out.
    if (completed || !BoardingStage() || !PickDropController::Instance || !playerInside_) return;
    auto& controller = PickDropController::Instance;
    // What is held may have changed since the last trigger event, so it is read again: the
    // required bag completes the drop, another one hides the button with a message, and empty
    // hands just hide it.
    PickableObject* held = controller->isHolding ? controller->GetHeldObject() : nullptr;
    if (held && requiredObject && held == requiredObject.get()) {
        CompleteDrop();
    } else if (held) {
        SetButton(false);
        if (GameplayManager::instance) GameplayManager::instance->ShowMessage("PICK THE CORRECT BAG");
    } else {
        SetButton(false);
    }
}

// Expects requiredObject to be set, as it is dereferenced without a test; OnPlaceButtonPressed has
// just matched it against the held object.
void MissionDropPoint::CompleteDrop() {
    completed = true;
    SetButton(false);
    PickableObject& bag = *requiredObject;
    if (bag.respectiveCompartment)
        if (auto* marker =
                bag.respectiveCompartment->gameObject().GetComponentInChildren<engine::WaypointMarker>(true))
            marker->SetEnabled(false);
    // The bag is handed to dropPoint first, and only then does the controller forget it.
    bag.CompleteMissionDrop(dropPoint.get());
    if (PickDropController::Instance) PickDropController::Instance->ClearHeldObjectAfterMissionDrop();
    if (disableColliderAfterDrop && dropCollider) dropCollider->SetEnabled(false);
}

}  // namespace game
