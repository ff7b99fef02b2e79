/*
 * Runs the angry passenger mission against a rising anger timer: a drink, then food, then the
 * trash. currentObjective_ drives everything: it picks the outlined items, what may be targeted or
 * delivered, and whether Update advances the meter. DeliverDrink, DeliverFood and PickupTrash each
 * check the step, record the result and move on when it is done. The mission ends with 3 on
 * completion or -1 on failure, and both values stop the meter.
 */
#include "game/missions/Mission3Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionSupport.h"

namespace game {

SKYMONKEY_FIELDS(Mission3Manager,
                 .Field("missionNumber", &Mission3Manager::missionNumber)
                     .Field("CurrentObjective", [](const Mission3Manager& m) { return m.CurrentObjective(); })
                     .Field("angerTimer", &Mission3Manager::angerTimer)
                     .Field("angerDuration", &Mission3Manager::angerDuration)
                     .Field("drinkDelivered", &Mission3Manager::drinkDelivered)
                     .Field("foodDelivered", &Mission3Manager::foodDelivered)
                     .Field("collectedTrashCount", &Mission3Manager::collectedTrashCount)
                     .Field("hexColor", &Mission3Manager::hexColor))

namespace {

constexpr const char* kWho = "Mission3Manager";

// Keeps the two opposite flags in step.
void SetPickable(PickableObject& p, bool pickable) {
    p.canBePicked = pickable;
    p.cantBePicked = !pickable;
}

}  // namespace

// Rounds up, so 00:00 appears only when no time is left: 89.2 seconds becomes 90 and prints 01:30,
// and 0.3 prints 00:01. Negative input is raised to zero.
std::string Mission3Manager::FormatTime(float seconds) {
    const int s = int(std::ceil(std::max(0.f, seconds)));
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void Mission3Manager::SetCartMarker(bool enabled) {
    SetFoodCartMarker(kWho, enabled);
}

void Mission3Manager::SetFill(float amount) {
    if (angerMeter) angerMeter->SetFillAmount(amount);
}

void Mission3Manager::SetTick(int index) {
    auto& gm = GameplayManager::instance;
    if (!gm) {
        engine::Log::Warning("{}: no gameplay manager in the scene; objective {} is not ticked.", kWho,
                             index);
        return;
    }
    // An index beyond the tick images skips only the tick; the bar objective is still completed.
    // Callers pass 0, 1 or 2, so a negative index is not tested.
    if (index < int(gm->objectiveBarTickUi.size())) gm->ShowTick(index);
    CompleteBarObjective(kWho);
}

void Mission3Manager::SetPassengerHighlight(bool on) {
    if (angryPassengerOutline) angryPassengerOutline->SetEnabled(on);
}

// ---- scene start ----

void Mission3Manager::DisableMission3() {
    // Clears the meter, the highlights and the stickers only. The objective, the timer and the
    // pickable flags keep their values.
    SetFill(0.f);
    SetPassengerHighlight(false);
    if (missionDrink) missionDrink->SetOutline(false);
    if (missionFood) missionFood->SetOutline(false);
    for (auto& trash : trashObjects)
        if (trash) trash->SetOutline(false);
    for (auto& sticker : angryPassengerSticker)
        if (sticker) sticker->SetActive(false);
}

void Mission3Manager::DisableMission1BagOutlines() {
    DisableBoardingBagOutlines();
}

void Mission3Manager::Tint() {
    // The # is added here, so hexColor is written without it, as in FF0000. A string that does not
    // parse leaves the material as it was.
    const auto color = engine::ParseHtmlColor("#" + hexColor);
    if (!color) {
        engine::Log::Warning("Invalid HEX color: " + hexColor);
        return;
    }
    if (!angryPassengerOutline) return;
    // The renderer is looked up on the outline's own object, not on angryPassenger, so the outline
    // has to sit on the object with the skinned mesh.
    auto* body = angryPassengerOutline->GetComponent<engine::SkinnedMeshRenderer>();
    if (!body) {
        engine::Log::Warning("{}: the passenger's outline object has no skinned mesh renderer to tint.",
                             kWho);
        return;
    }
    body->material()->color = *color;
}

// Sets every run-time value back to its start, so a new run does not inherit the timer, the flags
// or the trash count.
void Mission3Manager::InitializeMission() {
    if (angryPassenger)
        if (auto* animator = angryPassenger->GetComponentInChildren<engine::Animator>(true))
            animator->SetTrigger("Angry");
    DisableMission1BagOutlines();
    if (angryMeter) angryMeter->SetActive(true);
    for (auto& trash : trashObjects)
        if (trash) trash->gameObject().SetActive(true);
    for (auto& sticker : angryPassengerSticker)
        if (sticker) sticker->SetActive(true);
    // The outline is found before the tint uses its object, so a scene that
    // leaves it to the fallback still gets its passenger tinted.
    if (!angryPassengerOutline && angryPassenger)
        angryPassengerOutline = angryPassenger->GetComponent<engine::Outline>();
    Tint();

    // Must be set before the outlines are updated, since they are chosen from it.
    currentObjective_ = 0;
    UpdateMission3Outlines();
    drinkDelivered = false;
    foodDelivered = false;
    collectedTrashCount = 0;
    angerTimer = 0.f;
    SetFill(0.f);
    // Shows the full time at once, without waiting for the first Update.
    if (timerText) timerText->text = FormatTime(angerDuration);
    SetPassengerHighlight(true);

    if (missionDrink) {
        SetPickable(*missionDrink, true);
        missionDrink->isMissionObject = false;
        missionDrink->SetOutline(true);
        EnableColliders(*missionDrink);
    }
    if (missionFood) {
        SetPickable(*missionFood, false);
        missionFood->SetOutline(false);
    }
    // The trash is visible from the start but stays locked until EnableTrash runs after the food.
    for (auto& trash : trashObjects) {
        if (!trash) continue;
        SetPickable(*trash, false);
        trash->SetOutline(false);
        EnableColliders(*trash);
    }
    ShowMessage("FIND THE ANGRY PASSENGER AND BRING THEM A DRINK.");
    SetCartMarker(true);
}

void Mission3Manager::EnableColliders(PickableObject& obj) {
    for (auto* c : obj.gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
}

// ---- the meter ----

void Mission3Manager::Update() {
    // A copy that is not the current instance must not advance a second timer or fail the mission.
    if (!instance.Is(*this)) return;
    // After completion (3) or failure (-1) the meter and the clock stay as they were left.
    if (IsMissionActive() && currentObjective_ >= 0 && currentObjective_ <= 2) UpdateAngerMeter();
}

// Fills the meter by the share of time used. With a duration of 120, a timer of 60 gives a fill of
// 0.5 and the text 01:00, and a timer of 120 gives 1 and fails the mission.
void Mission3Manager::UpdateAngerMeter() {
    // A duration of zero or less switches the time limit off and also keeps the division below
    // valid.
    if (angerDuration <= 0.f) return;
    angerTimer += engine::Time::deltaTime();
    const float fill = std::clamp(angerTimer / angerDuration, 0.f, 1.f);
    SetFill(fill);
    if (timerText) timerText->text = FormatTime(std::max(0.f, angerDuration - angerTimer));
    if (fill >= 1.f) {
        if (timerText) timerText->text = "00:00";
        // Sets the objective to -1, so Update does not come back here on the next frame.
        MissionFailed();
    }
}

// Step 0 lights the passenger and the drink, step 1 the passenger and the food, step 2 the trash.
// Other values switch all of them off. Callers must change currentObjective_ first.
void Mission3Manager::UpdateMission3Outlines() {
    SetPassengerHighlight(currentObjective_ == 0 || currentObjective_ == 1);
    if (missionDrink) missionDrink->SetOutline(currentObjective_ == 0);
    if (missionFood) missionFood->SetOutline(currentObjective_ == 1);
    for (auto& trash : trashObjects)
        if (trash) trash->SetOutline(currentObjective_ == 2);
}

// ---- hook rows ----

bool Mission3Manager::CanTargetMission3Object(const PickableObject* obj) const {
    // While the mission is inactive it restricts nothing. While it is active, only the current
    // step's item passes, so null and unrelated objects are refused, as is everything after
    // completion or failure.
    if (!IsMissionActive()) return true;
    switch (currentObjective_) {
        case 0:
            return obj && obj == missionDrink.get();
        case 1:
            return obj && obj == missionFood.get();
        case 2:
            return IsMission3Trash(obj);
        default:
            return false;
    }
}

std::optional<bool> Mission3Manager::RestingOutline(PickableObject& t) {
    if (&t == missionDrink.get() || &t == missionFood.get() || IsMission3Trash(&t)) return true;
    return std::nullopt;
}

// Trash is collected on the spot and does not go into the hands. The result is true for any
// mission trash, even when PickupTrash refuses it because the step is wrong, so a normal pick does
// not follow.
bool Mission3Manager::TakeInsteadOfPick(PickableObject& t) {
    if (!IsMission3Trash(&t)) return false;
    PickupTrash(t);
    return true;
}

// True asks for the drink and food to keep their colliders while carried; other objects get no
// answer.
std::optional<bool> Mission3Manager::KeepCollidersWhenHeld(PickableObject& t) {
    if (&t == missionDrink.get() || &t == missionFood.get()) return true;
    return std::nullopt;
}

// ---- deliveries and trash ----

bool Mission3Manager::CanDeliverDrink(const PickableObject* obj) const {
    // Both the step and the flag must agree, and an unset missionDrink cannot match because obj is
    // tested for null.
    return IsMissionActive() && currentObjective_ == 0 && obj && obj == missionDrink.get() && !drinkDelivered;
}

bool Mission3Manager::CanDeliverFood(const PickableObject* obj) const {
    return IsMissionActive() && currentObjective_ == 1 && obj && obj == missionFood.get() && !foodDelivered;
}

void Mission3Manager::DeliverDrink() {
    // Guards against a call out of turn, which would tick the objective twice or skip a step.
    if (!IsMissionActive() || currentObjective_ != 0) return;
    drinkDelivered = true;
    SetTick(0);
    if (missionDrink) {
        missionDrink->SetOutline(false);
        SetPickable(*missionDrink, false);
    }
    // Advanced before the outline update, which would otherwise light the drink again.
    currentObjective_ = 1;
    UpdateMission3Outlines();
    SetPassengerHighlight(true);
    if (missionFood) {
        SetPickable(*missionFood, true);
        missionFood->SetOutline(true);
        // The food's colliders are enabled only now; InitializeMission does this for the drink and
        // the trash but not for the food.
        EnableColliders(*missionFood);
    }
    ShowMessage("DRINK DELIVERED. NOW BRING THEIR FOOD.");
}

void Mission3Manager::DeliverFood() {
    if (!IsMissionActive() || currentObjective_ != 1) return;
    foodDelivered = true;
    SetTick(1);
    if (missionFood) {
        missionFood->SetOutline(false);
        SetPickable(*missionFood, false);
    }
    currentObjective_ = 2;
    UpdateMission3Outlines();
    SetPassengerHighlight(false);
    // Unlocks the trash once the objective is 2, the only step in which CanPickTrash accepts it.
    EnableTrash();
    ShowMessage("FOOD DELIVERED. NOW CLEAN UP THE TRASH AROUND THEIR SEAT.");
    SetCartMarker(false);
}

void Mission3Manager::EnableTrash() {
    for (auto& trash : trashObjects) {
        if (!trash) continue;
        SetPickable(*trash, true);
        trash->SetOutline(true);
        EnableColliders(*trash);
    }
}

bool Mission3Manager::IsMission3Trash(const PickableObject* obj) const {
    // Without this test, null would match an unset slot in the list.
    if (!obj) return false;
    return std::any_of(trashObjects.begin(), trashObjects.end(),
                       [&](const auto& t) { return t.get() == obj; });
}

bool Mission3Manager::CanPickTrash(const PickableObject* obj) const {
    return IsMissionActive() && currentObjective_ == 2 && IsMission3Trash(obj);
}

void Mission3Manager::PickupTrash(PickableObject& trash) {
    if (!CanPickTrash(&trash)) return;
    trash.SetOutline(false);
    SetPickable(trash, false);
    // The object is hidden rather than destroyed, so the list keeps its size, which is the goal,
    // and InitializeMission can show it again.
    trash.gameObject().SetActive(false);
    ++collectedTrashCount;
    const std::string text =
        fmt::format("Trash collected: {0}/{1}", collectedTrashCount, trashObjects.size());
    engine::Log::Info(text);
    ShowMessage(text);
    // With five pieces, the fourth shows 4/5 and play goes on; the fifth shows 5/5 and completes
    // the mission.
    if (collectedTrashCount >= int(trashObjects.size())) CompleteMission();
}

void Mission3Manager::CompleteMission() {
    currentObjective_ = 3;
    SetTick(2);
    // The meter ends full on success. Objective 3 has already stopped Update from writing over it.
    SetFill(1.f);
    SetPassengerHighlight(false);
    ShowMessage("PASSENGER CALMED DOWN. MISSION COMPLETE.");
    engine::Log::Info("MISSION 3 COMPLETE");
    MissionFlow::Completed(*this);
}

void Mission3Manager::MissionFailed() {
    // Lets a failure through only from a running step, so a finished or already failed mission
    // cannot fail again.
    if (!IsMissionActive() || currentObjective_ < 0 || currentObjective_ > 2) return;
    // Matches no step, so deliveries, trash and targeting are all refused from here on.
    currentObjective_ = -1;
    engine::Log::Info("MISSION 3 FAILED - PASSENGER BECAME TOO ANGRY.");
    // Opens the level-failed panel once; the stage stays, so a retry replays.
    MissionFlow::Failed(*this);
}

// ---- the message bar, on this manager's own clock ----

void Mission3Manager::ShowMessage(const std::string& text) {
    ShowTimedMessage(*this, text);
}

}  // namespace game
