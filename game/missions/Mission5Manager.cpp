/*
 * Runs the lost luggage mission as a step counter, currentObjective_: 0 talk, 1 search, 2 carry
 * back, 3 done. TalkToPassenger starts the countdown and the search, OnPicked tells the right
 * suitcase from the wrong ones, and DeliverLuggage completes the mission. The countdown and the
 * penalty for a wrong suitcase both draw on remainingTime, and whichever empties it calls
 * MissionFailed. Texts go through Message, which drops a search order still waiting to be shown.
 */
#include "game/missions/Mission5Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Outline.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionSupport.h"
#include "game/missions/ObjectiveBarController.h"

namespace game {

SKYMONKEY_FIELDS(Mission5Manager, .Field("remainingTime", &Mission5Manager::remainingTime)
                                      .Field("timerStarted", &Mission5Manager::timerStarted)
                                      .Field("missionFinished", &Mission5Manager::missionFinished)
                                      .Field("CurrentObjective", [](const Mission5Manager& m) { return m.CurrentObjective(); }))

namespace {

constexpr const char* kWho = "Mission5";

// Takes a plain GameObject, so it serves the passenger as well as the suitcases. An object without
// an Outline is left as it is.
void SetOutlineComponent(engine::GameObject& go, bool enabled) {
    if (auto* outline = go.GetComponent<engine::Outline>()) outline->SetEnabled(enabled);
}

}  // namespace

// Invoke and CancelInvoke refer to the method by this name, so the string must stay the same in
// ShowObjectiveMessage and Message.
Mission5Manager::Mission5Manager() {
    RegisterMethod("ShowSearchMessage", [this] { ShowSearchMessage(); });
}

// ---- hook rows ----

std::optional<bool> Mission5Manager::PickTarget(PickableObject& t) {
    // nullopt means it is not one of the listed suitcases; false means it is one that cannot be
    // picked now.
    if (!IsMission5Luggage(&t)) return std::nullopt;
    return CanPickLuggage(&t);
}

// A suitcase gets false in every step, even while it can be picked.
std::optional<bool> Mission5Manager::RestingOutline(PickableObject& t) {
    if (IsMission5Luggage(&t)) return false;
    return std::nullopt;
}

std::optional<bool> Mission5Manager::KeepCollidersWhenHeld(PickableObject& t) {
    if (IsMission5Luggage(&t)) return false;
    return std::nullopt;
}

// Right or wrong, the suitcase stays in the player's hands, hence Held on each path. Both handlers
// act only in step 1, so picking the right one up again in step 2 changes nothing.
PickOutcome Mission5Manager::OnPicked(PickableObject& t) {
    if (!IsMission5Luggage(&t)) return PickOutcome::Held;
    if (HasCorrectLuggage(&t))
        CorrectLuggagePicked(t);
    else
        WrongLuggagePicked(t);
    return PickOutcome::Held;
}

// ---- scene start ----

void Mission5Manager::DisableMission5() {
    if (timerBar) timerBar->SetActive(false);
    if (passenger) SetWaypointMarker(*passenger, false);
    for (auto& bag : luggageObjects) {
        if (!bag) continue;
        bag->SetOutline(false);
        bag->gameObject().SetActive(false);
    }
}

void Mission5Manager::InitializeMission5() {
    // The compartments stand open, the boarding bags are gone.
    if (auto& gm = GameplayManager::instance) {
        engine::Log::Info("Mission5: opening the compartments to ({}, {}, {})",
                          gm->targetNaturalRotationCompartments.x, gm->targetNaturalRotationCompartments.y,
                          gm->targetNaturalRotationCompartments.z);
        for (auto& door : gm->compartmentDoors)
            if (door) door->transform().SetEulerAngles(gm->targetNaturalRotationCompartments);
        for (auto& bag : gm->missionObjects)
            if (bag) bag->gameObject().SetActive(false);
    } else {
        engine::Log::Warning("Mission5: no GameplayManager in the scene; the boarding compartments stay as they are.");
    }
    if (auto& m4 = Mission4Manager::instance) {
        for (auto& door : m4->compartmentDoors)
            if (door) door->transform().SetEulerAngles(m4->naturalRotation);
    } else {
        engine::Log::Warning("Mission5: no Mission4Manager in the scene; the turbulence compartments stay as they are.");
    }
    // Undoes DisableMission5, which hides the suitcases.
    for (auto& bag : luggageObjects)
        if (bag) bag->gameObject().SetActive(true);

    if (passenger) {
        SetOutlineComponent(*passenger, true);
        SetWaypointMarker(*passenger, true);
        if (auto* animator = passenger->GetComponentInParent<engine::Animator>(true)) animator->SetTrigger("Angry");
    } else {
        engine::Log::Warning("Mission5: the passenger is not assigned.");
    }

    // Reset before the calls below, since UpdateTimerUI reads remainingTime and
    // ShowObjectiveMessage reads the step. The bar is filled now but stays hidden until
    // StartMissionTimer.
    currentObjective_ = 0;
    timerStarted = missionFinished = false;
    remainingTime = missionDuration;
    if (timerBar) timerBar->SetActive(false);
    if (timerFillImage) timerFillImage->SetFillAmount(1.f);
    UpdateTimerUI();
    SetupLuggage();
    ShowObjectiveMessage();
}

void Mission5Manager::SetupLuggage() {
    for (auto& bag : luggageObjects) {
        if (!bag) continue;
        // The flags allow picking from the start, but CanPickLuggage still refuses until the
        // player has talked to the passenger.
        bag->canBePicked = true;
        bag->cantBePicked = false;
        bag->isMissionObject = false;
        bag->SetOutline(false);
    }
    if (correctLuggage) correctLuggage->SetOutline(false);
}

// Cancelling first keeps an older search order from covering this text. If a wrong suitcase is
// picked 1 s after the talk, the order due 1.5 s later is dropped.
void Mission5Manager::Message(const std::string& text) {
    CancelInvoke("ShowSearchMessage");
    MissionMessage(text);
}

// Called after a delay, so it checks again that the search is still on.
void Mission5Manager::ShowSearchMessage() {
    if (currentObjective_ == 1 && !missionFinished)
        Message("SEARCH THE OVERHEAD COMPARTMENTS AND FIND THE CORRECT SUITCASE.");
}

void Mission5Manager::ShowObjectiveMessage() {
    auto& gm = GameplayManager::instance;
    if (!gm) return;
    if (gm->objectiveBarUi) gm->objectiveBarUi->SetActive(true);
    switch (currentObjective_) {
        case 0: Message("TALK TO THE PASSENGER."); break;
        // The passenger's own line is up first; the search order follows it.
        case 1: Invoke("ShowSearchMessage", kDescriptionSeconds); break;
        case 2: Message("TAKE THE SUITCASE TO THE PASSENGER."); break;
        default: break;
    }
    // Step 0 has no entry before it to complete, and the last entry is completed by
    // CompleteMission.
    if (currentObjective_ == 1 || currentObjective_ == 2) {
        // The bar completes the previous entry and moves on to this one.
        if (auto& bar = ObjectiveBarController::instance) {
            // Points the bar at the step just finished: 0 on entering step 1, 1 on entering step
            // 2.
            bar->currentObjective = currentObjective_ - 1;
            bar->CompleteCurrentObjective();
        } else {
            engine::Log::Warning("Mission5: no objective bar in the scene; the objective is not ticked.");
        }
    }
}

// ---- talking and the countdown ----

void Mission5Manager::TalkToPassenger() {
    // Only the first talk counts. The step leaves 0 below, so coming back cannot restart the
    // clock.
    if (!IsMissionActive() || missionFinished || currentObjective_ != 0) return;
    for (auto& bag : luggageObjects)
        if (bag) SetOutlineComponent(bag->gameObject(), true);
    // Has to come before ShowObjectiveMessage: Message cancels the waiting search order, and
    // called later it would cancel the one just scheduled.
    Message(luggageDescription);
    StartMissionTimer();
    if (passenger) SetWaypointMarker(*passenger, false);
    currentObjective_ = 1;
    ShowObjectiveTick(0);
    ShowObjectiveMessage();
}

void Mission5Manager::StartMissionTimer() {
    timerStarted = true;
    remainingTime = missionDuration;
    if (timerBar) timerBar->SetActive(true);
    UpdateTimerUI();
}

void Mission5Manager::Update() {
    // timerStarted keeps the clock still until the player has talked to the passenger.
    if (!instance.Is(*this) || !timerStarted || missionFinished || !IsMissionActive()) return;
    UpdateTimer();
}

void Mission5Manager::UpdateTimer() {
    remainingTime -= engine::Time::deltaTime();
    UpdateTimerUI();
    if (remainingTime <= 0.f) {
        // The display clamps by itself; this keeps the stored value from staying below zero.
        remainingTime = 0.f;
        UpdateTimerUI();
        MissionFailed();
    }
}

// With 7.5 s left of 60 the bar fills to 0.125 and the text reads 00:08, as part seconds round up.
// The first line guards the division.
void Mission5Manager::UpdateTimerUI() {
    if (missionDuration <= 0.f) return;
    if (timerFillImage) timerFillImage->SetFillAmount(std::clamp(remainingTime / missionDuration, 0.f, 1.f));
    const int s = std::max(0, int(std::ceil(remainingTime)));
    if (timerText) timerText->text = fmt::format("{:02}:{:02}", s / 60, s % 60);
}

// ---- the suitcases ----

bool Mission5Manager::IsMission5Luggage(const PickableObject* obj) const {
    // Compares addresses, and rejects null first so that it cannot match an empty slot.
    return obj && std::any_of(luggageObjects.begin(), luggageObjects.end(),
                              [&](const auto& r) { return r.get() == obj; });
}

bool Mission5Manager::CanPickLuggage(const PickableObject* obj) const {
    if (!IsMissionActive() || !IsMission5Luggage(obj)) return false;
    if (currentObjective_ == 1) return true;
    // The right suitcase dropped on the way back can be picked up again, or
    // the mission could only run out of time.
    return currentObjective_ == 2 && !missionFinished && HasCorrectLuggage(obj);
}

// With no correctLuggage assigned nothing matches, and every suitcase counts as wrong.
bool Mission5Manager::HasCorrectLuggage(const PickableObject* obj) const {
    return obj && correctLuggage && obj == correctLuggage.get();
}

// The penalty can end the mission at once: with 4 s left and a penalty of 5, the clock is held at
// 0 and MissionFailed runs here, without waiting for Update.
void Mission5Manager::WrongLuggagePicked(PickableObject&) {
    if (!IsMissionActive() || currentObjective_ != 1) return;
    remainingTime = std::max(0.f, remainingTime - wrongLuggagePenalty);
    UpdateTimerUI();
    Message("WRONG LUGGAGE!");
    if (remainingTime <= 0.f) MissionFailed();
}

// The countdown keeps running after this; only the hand-over or running out of time ends it.
void Mission5Manager::CorrectLuggagePicked(PickableObject& luggage) {
    if (!IsMissionActive() || currentObjective_ != 1 || !HasCorrectLuggage(&luggage)) return;
    currentObjective_ = 2;
    ShowObjectiveTick(1);
    ShowObjectiveMessage();
}

// A wrong suitcase offered here costs no time, and the step stays at 2, so the player can try
// again.
void Mission5Manager::DeliverLuggage(PickableObject* luggage) {
    if (!IsMissionActive() || missionFinished || currentObjective_ != 2) return;
    if (HasCorrectLuggage(luggage))
        CompleteMission();
    else
        Message("THIS IS NOT THE PASSENGER'S LUGGAGE!");
}

void Mission5Manager::CompleteMission() {
    // Set first so that Update stops counting and the clock cannot fail a mission already won.
    missionFinished = true;
    currentObjective_ = 3;
    if (timerBar) timerBar->SetActive(false);
    ShowObjectiveTick(2);
    // Needed here because ShowObjectiveMessage moves the bar only on entering steps 1 and 2.
    CompleteBarObjective(kWho);
    if (GameplayManager::instance) {
        Message("LUGGAGE DELIVERED! MISSION COMPLETE.");
        MissionFlow::Completed(*this);  // back to boarding
    }
    engine::Log::Info("MISSION 5 COMPLETE");
}

// Both UpdateTimer and WrongLuggagePicked can lead here; the missionFinished test lets the failure
// be reported once.
void Mission5Manager::MissionFailed() {
    if (missionFinished) return;
    timerStarted = false;
    missionFinished = true;
    if (timerBar) timerBar->SetActive(false);
    if (GameplayManager::instance) Message("TOO LATE! YOU COULDN'T FIND THE LUGGAGE.");
    // Stands outside the GameplayManager test, so the failure is passed on even when no message
    // can be shown.
    MissionFlow::Failed(*this);
    engine::Log::Info("MISSION 5 FAILED");
}

}  // namespace game
