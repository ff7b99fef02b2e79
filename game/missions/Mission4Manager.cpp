/*
 * Runs the turbulence mission as a step counter, currentObjective_: 0 compartments, 1 loose
 * objects, 2 cart, 3 done. The pick/drop hooks and the cart's trigger report what the player did,
 * and the handlers check the step before they count it, so a report out of turn changes nothing.
 * Update runs the countdown alongside. The cart's glide is a routine spread over frames, so time
 * can run out while the cart is still moving; failed_ remembers that and keeps the late arrival
 * from completing the mission.
 */
#include "game/missions/Mission4Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission4Cart.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionSupport.h"

namespace game {

// currentObjective_ is private, so the last entry reads it through the getter instead of a member
// pointer.
SKYMONKEY_FIELDS(Mission4Manager, .Field("timer", &Mission4Manager::timer)
                                      .Field("missionFinished", &Mission4Manager::missionFinished)
                                      .Field("closedCompartments", &Mission4Manager::closedCompartments)
                                      .Field("collectedLooseObjects", &Mission4Manager::collectedLooseObjects)
                                      .Field("cartStored", &Mission4Manager::cartStored)
                                      .Field("cartMoving", &Mission4Manager::cartMoving)
                                      .Field("CurrentObjective", [](const Mission4Manager& m) { return m.CurrentObjective(); }))

namespace {

// Floor for the glide time: it keeps MoveCartRoutine from dividing by zero when cartMoveDuration
// is 0 or negative.
constexpr float kMinCartMoveDuration = 0.01f;
constexpr const char* kWho = "Mission4";

// Matches by address. A null p is turned away first, since it would otherwise equal an empty slot
// in the list.
template <typename List>
bool Contains(const List& list, const PickableObject* p) {
    return p && std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == p; });
}

}  // namespace

// ---- hook rows ----

std::optional<bool> Mission4Manager::CloseTarget(PickableObject& t) {
    // nullopt and false differ: nullopt says this is no compartment of an active mission 4, false
    // says it is one that cannot be closed now.
    if (!IsMission4Compartment(&t)) return std::nullopt;
    return CanCloseCompartment(&t);
}

// Being a loose object does not depend on the mission being active, so while it is off these
// objects get false here, not nullopt.
std::optional<bool> Mission4Manager::PickTarget(PickableObject& t) {
    if (!IsMission4LooseObject(&t)) return std::nullopt;
    return CanPickLooseObject(&t);
}

// Uses the same tests as closing and picking, so the outline goes with what can be done: open
// compartments in step 0, loose objects in step 1.
std::optional<bool> Mission4Manager::RestingOutline(PickableObject& t) {
    if (IsMission4Compartment(&t)) return CanCloseCompartment(&t);
    if (IsMission4LooseObject(&t)) return CanPickLooseObject(&t);
    return std::nullopt;
}

// Knows the cart by its Mission4Cart component and refuses it in every step, because the cart is
// walked into and not carried.
bool Mission4Manager::RefusesPick(PickableObject& t) {
    return t.gameObject().GetComponent<Mission4Cart>() != nullptr;
}

std::optional<bool> Mission4Manager::KeepCollidersWhenHeld(PickableObject& t) {
    if (IsMission4LooseObject(&t)) return false;
    return std::nullopt;
}

// The outcome rests on list membership alone; OnLooseObjectPicked makes its own check of the step
// before it counts.
PickOutcome Mission4Manager::OnPicked(PickableObject& t) {
    if (!IsMission4LooseObject(&t)) return PickOutcome::Held;
    OnLooseObjectPicked(t);
    return PickOutcome::Collected;
}

// ---- scene start ----

void Mission4Manager::DisableMission4() {
    if (timerFillImage) timerFillImage->SetFillAmount(0.f);
    if (turbulanceBar) turbulanceBar->SetActive(false);
    for (auto& door : compartmentDoors) {
        if (!door) continue;
        door->SetOutline(false);
        door->isClosable = false;
    }
    for (auto& obj : looseObjects) {
        if (!obj) continue;
        obj->SetOutline(false);
        obj->gameObject().SetActive(false);
    }
    if (foodCart) {
        foodCart->SetOutline(false);
        // Picking is governed by two opposite flags, so they have to be changed together, here and
        // in the Setup methods.
        foodCart->canBePicked = false;
        foodCart->cantBePicked = true;
    }
}

void Mission4Manager::InitializeMission4() {
    for (auto& bag : bagsMissionOne)
        if (bag) bag->SetActive(false);
    if (turbulanceBar) turbulanceBar->SetActive(true);
    if (otherFoodCart)
        otherFoodCart->SetActive(false);
    else
        engine::Log::Warning("Mission4: Other Food Cart is not assigned.");
    if (foodCart) foodCart->gameObject().SetActive(true);

    // All progress goes back to the start before ShowObjectiveMessage, which chooses its text by
    // currentObjective_. A missionFinished left true would also keep Update from counting.
    currentObjective_ = 0;
    timer = 0.f;
    closedCompartments = 0;
    collectedLooseObjects = 0;
    cartStored = cartMoving = missionFinished = failed_ = false;
    if (timerFillImage) timerFillImage->SetFillAmount(1.f);

    MissionMessage("TURBULENCE INCOMING!");
    SetupCompartments();
    SetupLooseObjects();
    SetupCart();
    ShowObjectiveMessage();
}

void Mission4Manager::SetupCompartments() {
    if (compartmentDoors.empty()) {
        engine::Log::Warning("Mission4: No Mission 4 compartments assigned.");
        return;
    }
    for (auto& door : compartmentDoors) {
        if (!door) continue;
        door->isClosable = true;
        // The flag and the pose must agree: CanCloseCompartment goes by isClosed, while the player
        // sees the rotation set on the next line.
        door->isClosed = false;
        door->transform().SetLocalEulerAngles(naturalRotation);
        door->SetOutline(true);
    }
}

void Mission4Manager::SetupLooseObjects() {
    // Not shown yet; CanPickLooseObject keeps them out of reach until objective 1.
    for (auto& obj : looseObjects) {
        if (!obj) continue;
        obj->canBePicked = true;
        obj->cantBePicked = false;
        obj->isMissionObject = false;
        obj->SetOutline(false);
    }
}

// The outline stays off until step 2, when ShowObjectiveMessage turns it on together with the
// waypoint marker.
void Mission4Manager::SetupCart() {
    if (!foodCart) {
        engine::Log::Warning("Mission4: Food Cart is not assigned.");
        return;
    }
    foodCart->canBePicked = false;
    foodCart->cantBePicked = true;
    foodCart->SetOutline(false);
}

// Step 2 does more than show text: it also lights the cart and its marker. Without a
// GameplayManager none of this happens.
void Mission4Manager::ShowObjectiveMessage() {
    if (!GameplayManager::instance) return;
    switch (currentObjective_) {
        case 0: MissionMessage("CLOSE 3 OVERHEAD COMPARTMENTS!"); break;
        case 1: MissionMessage("PICK UP THE 3 LOOSE OBJECTS!"); break;
        case 2:
            MissionMessage("PUSH THE FOOD CART INTO STORAGE!");
            if (foodCart) {
                foodCart->SetOutline(true);
                SetCartMarker(true);
            }
            break;
        default: break;
    }
}

void Mission4Manager::SetCartMarker(bool enabled) {
    if (foodCart) SetWaypointMarker(foodCart->gameObject(), enabled);
}

// ---- countdown ----

void Mission4Manager::Update() {
    // Only the manager that holds the instance slot counts time, and missionFinished stops it
    // after success and failure alike.
    if (!instance.Is(*this) || missionFinished || !IsMissionActive()) return;
    UpdateTimer();
}

void Mission4Manager::UpdateTimer() {
    // Leaving here also protects the division by missionDuration below.
    if (missionDuration <= 0.f) return;
    timer += engine::Time::deltaTime();
    // With missionDuration 30 and timer 12.4, remaining is 17.6: the bar fills to about 0.59 and
    // the text reads 18s, because part seconds round up.
    const float remaining = std::max(0.f, missionDuration - timer);
    if (timerFillImage) timerFillImage->SetFillAmount(std::clamp(remaining / missionDuration, 0.f, 1.f));
    if (timerText) timerText->text = fmt::format("{}s", int(std::ceil(remaining)));
    if (timer >= missionDuration) {
        if (timerText) timerText->text = "0s";
        MissionFailed();
    }
}

// The missionFinished test lets the failure be reported once. A glide already under way is not
// stopped here; CompleteObjective3 looks at failed_ when the cart arrives.
void Mission4Manager::MissionFailed() {
    if (missionFinished) return;
    missionFinished = true;
    failed_ = true;
    engine::Log::Info("MISSION 4 FAILED - TURBULENCE STARTED.");
    if (GameplayManager::instance) {
        MissionMessage("TOO LATE! TURBULENCE STARTED.");
        SetCartMarker(false);
    }
    MissionFlow::Failed(*this);
}

// ---- compartments ----

bool Mission4Manager::IsMission4Compartment(const PickableObject* door) const {
    // Outside the mission no door counts as one of its compartments, so CloseTarget then gives
    // nullopt and OwnsClose gives false.
    return IsMissionActive() && Contains(compartmentDoors, door);
}

bool Mission4Manager::CanCloseCompartment(const PickableObject* door) const {
    return IsMissionActive() && currentObjective_ == 0 && IsMission4Compartment(door) && !door->isClosed;
}

// Expects the door to be shut already: while isClosed is still false the call is ignored and
// nothing is counted.
void Mission4Manager::OnCompartmentClosed(PickableObject& door) {
    if (!IsMissionActive() || currentObjective_ != 0 || !IsMission4Compartment(&door) || !door.isClosed) return;
    ++closedCompartments;
    door.SetOutline(false);
    engine::Log::Info("Mission4 compartment closed: {}/{}", closedCompartments, compartmentDoors.size());
    MissionMessage(fmt::format("{}/{} COMPARTMENTS CLOSED.", closedCompartments, compartmentDoors.size()));
    // With three doors in the list, the third report makes the count 3 and ends the step. The
    // target is the list's size, so adding a door raises it.
    if (closedCompartments >= int(compartmentDoors.size())) CompleteObjective1();
}

void Mission4Manager::CompleteObjective1() {
    // Changing the step is what closes the compartments to the player and opens the loose objects,
    // since both Can tests compare against it.
    currentObjective_ = 1;
    for (auto& obj : looseObjects) {
        if (!obj) continue;
        obj->gameObject().SetActive(true);
        obj->canBePicked = true;
        obj->cantBePicked = false;
        obj->SetOutline(true);
    }
    // Ticks are numbered like the steps, so finishing step 0 ticks entry 0.
    ShowObjectiveTick(0);
    CompleteBarObjective(kWho);
    MissionMessage("PICK UP THE 3 LOOSE OBJECTS!");
}

// ---- loose objects ----

bool Mission4Manager::IsMission4LooseObject(const PickableObject* obj) const {
    return Contains(looseObjects, obj);
}

bool Mission4Manager::CanPickLooseObject(const PickableObject* obj) const {
    return IsMissionActive() && currentObjective_ == 1 && IsMission4LooseObject(obj);
}

// The step check comes before the count, so an object picked outside step 1 cannot move the
// mission on.
void Mission4Manager::OnLooseObjectPicked(PickableObject& obj) {
    if (!CanPickLooseObject(&obj)) return;
    ++collectedLooseObjects;
    obj.SetOutline(false);
    MissionMessage(fmt::format("{}/{} OBJECTS PICKED UP.", collectedLooseObjects, looseObjects.size()));
    if (collectedLooseObjects >= int(looseObjects.size())) CompleteObjective2();
}

void Mission4Manager::CompleteObjective2() {
    currentObjective_ = 2;
    ShowObjectiveTick(1);
    CompleteBarObjective(kWho);
    // Set here as well because ShowObjectiveMessage returns early without a GameplayManager, and
    // the cart would then stay unlit.
    if (foodCart) foodCart->SetOutline(true);
    ShowObjectiveMessage();
}

// ---- the cart ----

bool Mission4Manager::CanTriggerCart() const {
    // cartMoving refuses a second glide while one is running, cartStored refuses one after the
    // cart has arrived.
    return IsMissionActive() && currentObjective_ == 2 && !cartStored && !cartMoving;
}

void Mission4Manager::CompleteCartObjective() {
    if (!CanTriggerCart()) return;
    TriggerCart();
}

// Public, so it repeats the check for callers that do not come through CompleteCartObjective. Both
// references are tested before the routine starts because its opening lines use them untested.
void Mission4Manager::TriggerCart() {
    if (!CanTriggerCart()) return;
    if (!foodCart) {
        engine::Log::Warning("Mission4: Food Cart is not assigned.");
        return;
    }
    if (!cartStoragePoint) {
        engine::Log::Warning("Mission4: Cart Storage Point is not assigned.");
        return;
    }
    StartRoutine(MoveCartRoutine());
}

// Moves the cart a little each frame from where it stands to the storage pose, places it exactly,
// then ends the last step.
engine::Routine Mission4Manager::MoveCartRoutine() {
    cartMoving = true;
    foodCart->SetOutline(false);
    SetCartMarker(false);
    MissionMessage("CART HANDLED!");

    engine::Transform& cart = foodCart->transform();
    // Start and target are read once, so the glide follows one fixed path even if the storage
    // point moves meanwhile.
    const glm::vec3 startPos = cart.position();
    const glm::quat startRot = cart.rotation();
    const glm::vec3 targetPos = cartStoragePoint->position();
    const glm::quat targetRot = cartStoragePoint->rotation();
    const float duration = std::max(cartMoveDuration, kMinCartMoveDuration);
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Smoothstep: the cart starts and stops gently. t 0.25 gives 0.156, 0.5 gives 0.5 and 0.75
        // gives 0.844.
        const float s = t * t * (3.f - 2.f * t);
        // Tested again after each wait, because either object may be gone by the next frame.
        if (!foodCart || !cartStoragePoint) co_return;
        foodCart->transform().SetPositionAndRotation(startPos + (targetPos - startPos) * s,
                                                     glm::slerp(startRot, targetRot, s));
        co_await engine::NextFrame();
    }
    if (!foodCart || !cartStoragePoint) co_return;
    // Reads the storage point afresh, so the cart ends exactly on its present pose and not on the
    // one read at the start.
    foodCart->transform().SetPositionAndRotation(cartStoragePoint->position(), cartStoragePoint->rotation());
    cartStored = true;
    cartMoving = false;
    CompleteObjective3();
}

void Mission4Manager::CompleteObjective3() {
    currentObjective_ = 3;
    missionFinished = true;
    // The countdown already ran out: the failed panel is up and the stage
    // must stay, so a retry replays this mission.
    if (failed_) {
        engine::Log::Info("Mission4: the cart arrived after the countdown ran out; the mission stays failed.");
        return;
    }
    // Reached only when the cart arrived before the countdown ran out.
    ShowObjectiveTick(2);
    CompleteBarObjective(kWho);
    if (GameplayManager::instance) {
        MissionMessage("TURBULENCE PREPARED FOR. MISSION COMPLETE.");
        MissionFlow::Completed(*this);
    }
    engine::Log::Info("MISSION 4 COMPLETE");
}

}  // namespace game
