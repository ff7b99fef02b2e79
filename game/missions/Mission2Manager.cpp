/*
 * Moves the cabin service from one objective to the next, using lists in which an item, its
 * delivered flag and its passenger share one index. InitializeMission sizes the flags and unlocks
 * the trays; picking up an item lights its passenger, and the delivery point then reports through
 * FoodDelivered or DrinkDelivered. The last item of a kind locks that kind and unlocks the next.
 * The food flags stay set after serving, because they also decide which trays may be collected as
 * empty.
 */
#include "game/missions/Mission2Manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/FieldTable.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/GameplayManager.h"
#include "game/missions/Mission2DeliveryPoint.h"
#include "game/missions/Mission4Manager.h"
#include "game/missions/MissionFlow.h"
#include "game/missions/MissionSupport.h"

namespace game {

SKYMONKEY_FIELDS(Mission2Manager,
                 .Field("missionNumber", &Mission2Manager::missionNumber)
                     .Field("CurrentObjective", [](const Mission2Manager& m) { return m.CurrentObjective(); })
                     .Field("returnedTrayCount", &Mission2Manager::returnedTrayCount)
                     .Field("deliveredFood",
                            [](const Mission2Manager& m) {
                                // Counted from the flags on each read, so the shown number cannot
                                // drift from them.
                                return int(std::count(m.foodDelivered.begin(), m.foodDelivered.end(), true));
                            })
                     .Field("deliveredDrinks", [](const Mission2Manager& m) {
                         return int(std::count(m.drinksDelivered.begin(), m.drinksDelivered.end(), true));
                     }))

namespace {

constexpr const char* kWho = "Mission2Manager";

// Returns the first matching position, or -1. The null test comes first because an unset slot also
// yields null and would otherwise match.
template <typename T>
int IndexOf(const std::vector<engine::Ref<T>>& items, const T* obj) {
    if (!obj) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == obj) return int(i);
    return -1;
}

// The two flags are opposites and are written together here so that they cannot disagree.
void SetPickable(PickableObject& p, bool pickable) {
    p.canBePicked = pickable;
    p.cantBePicked = !pickable;
}

void EnableColliders(PickableObject& p) {
    for (auto* c : p.gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
}

}  // namespace

void Mission2Manager::SetCartMarker(bool enabled) {
    SetFoodCartMarker(kWho, enabled);
}

void Mission2Manager::SetUpMission() {
    DisableMission1BagOutlines();
    InitializeMission();
}

void Mission2Manager::SwitchOffMission() {
    DisableAllMission2Outlines();
    // Runs on only when the saved stage is past this one. With missionNumber 1, a saved 0 or 1
    // returns here and leaves food and drinks in place, while a saved 2 hides them.
    if (StageNumber(SavedStage::Read(StageWhenAbsent())) <= StageNumber(Stage())) return;
    // The empty trays came back to the cart and the drinks were served: the
    // later missions' own drink and food on the shelf are the only ones left.
    HideTrayFood();
    for (auto& drink : drinks)
        if (drink) drink->gameObject().SetActive(false);
}

void Mission2Manager::HideTrayFood() {
    for (auto& food : traysFoodInside)
        if (food) food->SetActive(false);
}

void Mission2Manager::InitializeMission() {
    currentObjective_ = 0;
    // One flag per list slot, so an index from GetFoodIndex or GetDrinkIndex fits its flag list as
    // long as the item lists do not change during the mission.
    foodDelivered.assign(foodTrays.size(), false);
    drinksDelivered.assign(drinks.size(), false);
    returnedTrayCount = 0;
    SetCartMarker(true);
    for (auto& tray : foodTrays) {
        if (!tray) continue;
        SetPickable(*tray, true);
        tray->SetOutline(true);
        EnableColliders(*tray);
    }
    for (auto& drink : drinks) {
        if (!drink) continue;
        // Drinks stay locked until CompleteFoodObjective opens them.
        SetPickable(*drink, false);
        drink->SetOutline(false);
    }
    DisableAllPassengerOutlines();
}

void Mission2Manager::DisableMission1BagOutlines() {
    DisableBoardingBagOutlines();
}

void Mission2Manager::DisableAllMission2Outlines() {
    DisableAllPassengerOutlines();
    for (auto& tray : foodTrays)
        if (tray) tray->SetOutline(false);
    for (auto& drink : drinks)
        if (drink) drink->SetOutline(false);
}

void Mission2Manager::DisableAllPassengerOutlines() {
    for (auto& p : foodPassengers)
        if (p) p->SetPassengerOutline(false);
    for (auto& p : drinkPassengers)
        if (p) p->SetPassengerOutline(false);
}

// ---- hook rows ----

std::optional<bool> Mission2Manager::RestingOutline(PickableObject& t) {
    // True covers this mission's trays and drinks; an empty optional gives no answer for other
    // objects.
    if (IsMission2Object(&t)) return true;
    return std::nullopt;
}

PickOutcome Mission2Manager::OnPicked(PickableObject& t) {
    OnObjectPicked(t);
    return PickOutcome::Held;
}

bool Mission2Manager::IsMission2Object(const PickableObject* obj) const {
    return GetFoodIndex(obj) >= 0 || GetDrinkIndex(obj) >= 0;
}

// Limits only this mission's own items, and only while it is active; null and unrelated objects
// get true. A tray can be taken before it is served in objective 0 and after it is served in
// objective 2, but not in between. A drink can be taken only in objective 1 while unserved.
bool Mission2Manager::CanPickMissionObject(const PickableObject* obj) const {
    if (!IsMissionActive() || !obj) return true;
    if (const int i = GetFoodIndex(obj); i >= 0) {
        // The size test covers the time before InitializeMission has filled the flags, when a tray
        // counts as not delivered.
        const bool delivered = size_t(i) < foodDelivered.size() && foodDelivered[size_t(i)];
        if (currentObjective_ == 0) return !delivered;
        if (currentObjective_ == 2) return delivered;
        return false;
    }
    if (const int i = GetDrinkIndex(obj); i >= 0) {
        const bool delivered = size_t(i) < drinksDelivered.size() && drinksDelivered[size_t(i)];
        return currentObjective_ == 1 && !delivered;
    }
    return true;
}

void Mission2Manager::OnObjectPicked(PickableObject& obj) {
    if (!IsMissionActive()) return;
    // Cleared first so that at most one passenger is lit, even when the player swaps one item for
    // another.
    DisableAllPassengerOutlines();
    const int food = GetFoodIndex(&obj);
    const int drink = GetDrinkIndex(&obj);
    Mission2DeliveryPoint* owner = nullptr;
    // The flag is read without a size test, so this relies on InitializeMission having run. The
    // passenger list is tested because it may be shorter than the tray list.
    if (currentObjective_ == 0 && food >= 0 && !foodDelivered[size_t(food)] &&
        size_t(food) < foodPassengers.size())
        owner = foodPassengers[size_t(food)].get();
    if (currentObjective_ == 1 && drink >= 0 && !drinksDelivered[size_t(drink)] &&
        size_t(drink) < drinkPassengers.size())
        owner = drinkPassengers[size_t(drink)].get();
    // Collecting an empty tray ends here: objective 2 has no owner to light, and the cart marker
    // keeps its state.
    if (!owner) return;
    owner->SetPassengerOutline(true);
    SetCartMarker(false);
}

// ---- deliveries ----

int Mission2Manager::GetFoodIndex(const PickableObject* obj) const {
    return IndexOf(foodTrays, obj);
}
int Mission2Manager::GetDrinkIndex(const PickableObject* obj) const {
    return IndexOf(drinks, obj);
}
int Mission2Manager::GetDeliveredFoodCount() const {
    return int(std::count(foodDelivered.begin(), foodDelivered.end(), true));
}
int Mission2Manager::GetDeliveredDrinkCount() const {
    return int(std::count(drinksDelivered.begin(), drinksDelivered.end(), true));
}

// Turns true to false once the tray's flag is set, so the same tray cannot be delivered twice.
bool Mission2Manager::CanDeliverFood(const PickableObject* obj) const {
    const int i = GetFoodIndex(obj);
    return IsObjectiveActive(0) && i >= 0 && size_t(i) < foodDelivered.size() && !foodDelivered[size_t(i)];
}

bool Mission2Manager::CanDeliverDrink(const PickableObject* obj) const {
    const int i = GetDrinkIndex(obj);
    return IsObjectiveActive(1) && i >= 0 && size_t(i) < drinksDelivered.size() &&
           !drinksDelivered[size_t(i)];
}

// The reverse of CanDeliverFood: the flag must be set, since only a tray that was served can come
// back empty.
bool Mission2Manager::CanReturnEmptyTray(const PickableObject* obj) const {
    const int i = GetFoodIndex(obj);
    return IsObjectiveActive(2) && i >= 0 && size_t(i) < foodDelivered.size() && foodDelivered[size_t(i)];
}

// Checks again before touching the flags, because GetFoodIndex could otherwise give -1 as an
// index. With three trays, the first two deliveries show a count of 1 and 2, and the third moves
// on to the drinks.
void Mission2Manager::FoodDelivered(PickableObject& obj) {
    if (!CanDeliverFood(&obj)) return;
    foodDelivered[size_t(GetFoodIndex(&obj))] = true;
    obj.SetOutline(false);
    SetPickable(obj, false);
    const int delivered = GetDeliveredFoodCount();
    // The goal is the list's size, and an unset slot is never delivered, so each slot must hold
    // its own tray for the objective to finish.
    if (delivered < int(foodTrays.size()))
        ShowMessage(
            fmt::format("{} FOOD TRAY SUCCESSFULLY DELIVERED. NOW SERVE THE REMAINING TRAYS.", delivered));
    else
        CompleteFoodObjective();
    // Lit after the last tray too, as the drinks come next.
    SetCartMarker(true);
}

// Called from within FoodDelivered, before the delivery point has parked the last tray. The
// objective moves first, so pick and delivery checks already follow the drink rules.
void Mission2Manager::CompleteFoodObjective() {
    currentObjective_ = 1;
    DisableAllPassengerOutlines();
    for (auto& tray : foodTrays) {
        if (!tray) continue;
        SetPickable(*tray, false);
        tray->SetOutline(false);
    }
    for (auto& drink : drinks) {
        if (!drink) continue;
        SetPickable(*drink, true);
        drink->SetOutline(true);
        EnableColliders(*drink);
    }
    // Ticks the objective just finished, not the one that starts.
    SetObjectiveTick(0);
    ShowMessage("ALL FOOD TRAYS DELIVERED. NOW SERVE THE DRINKS.");
}

void Mission2Manager::DrinkDelivered(PickableObject& obj) {
    if (!CanDeliverDrink(&obj)) return;
    drinksDelivered[size_t(GetDrinkIndex(&obj))] = true;
    obj.SetOutline(false);
    SetPickable(obj, false);
    const int delivered = GetDeliveredDrinkCount();
    if (delivered < int(drinks.size())) {
        ShowMessage(
            fmt::format("{} DRINKS SUCCESSFULLY DELIVERED. NOW SERVE THE REMAINING DRINKS.", delivered));
        // Set only while drinks remain; CompleteDrinkObjective switches the marker off itself.
        SetCartMarker(true);
    } else {
        CompleteDrinkObjective();
    }
}

// Opens the trays again for collection. Their delivered flags are still true, which is what
// CanPickMissionObject and CanReturnEmptyTray ask for in objective 2.
void Mission2Manager::CompleteDrinkObjective() {
    currentObjective_ = 2;
    DisableAllPassengerOutlines();
    for (auto& drink : drinks) {
        if (!drink) continue;
        SetPickable(*drink, false);
        drink->SetOutline(false);
    }
    // The trays still sit at the passengers; now they are the empty ones.
    for (auto& tray : foodTrays) {
        if (!tray) continue;
        SetPickable(*tray, true);
        tray->SetOutline(true);
        // Needed because the delivery point disabled a collider on each tray when it was served.
        EnableColliders(*tray);
    }
    if (foodCart) foodCart->SetEnabled(false);
    SetObjectiveTick(1);
    ShowMessage("DRINKS DELIVERED. NOW COLLECT THE EMPTY TRAYS.");
    SetCartMarker(false);
    HideTrayFood();
}

void Mission2Manager::EmptyTrayReturned(PickableObject& obj) {
    if (!CanReturnEmptyTray(&obj)) return;
    // Returns are tracked by this count alone; the tray's delivered flag is not changed.
    ++returnedTrayCount;
    SetPickable(obj, false);
    obj.SetOutline(false);
    // Covers child colliders as well, so the returned tray no longer takes part in collisions or
    // triggers.
    for (auto* c : obj.gameObject().GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    if (returnedTrayCount < int(foodTrays.size()))
        ShowMessage(
            fmt::format("{} EMPTY TRAYS COLLECTED. NOW COLLECT THE REMAINING TRAYS.", returnedTrayCount));
    else
        CompleteMission();
}

void Mission2Manager::CompleteMission() {
    // With 3 set, the delivery and return checks for objectives 0 to 2 all fail before the mission
    // flow is told.
    currentObjective_ = 3;
    DisableAllPassengerOutlines();
    SetObjectiveTick(2);
    ShowMessage("ALL EMPTY TRAYS RETURNED. MISSION COMPLETE.");
    engine::Log::Info("MISSION 2 COMPLETE");
    // Writes the next stage (pending) and opens the level-complete panel.
    MissionFlow::Completed(*this);
}

void Mission2Manager::SetObjectiveTick(int index) {
    auto& gm = GameplayManager::instance;
    if (!gm) {
        engine::Log::Warning("{}: no gameplay manager in the scene; objective {} is not ticked.", kWho,
                             index);
        return;
    }
    // An index with no tick image returns before the bar objective is completed as well.
    if (index < 0 || index >= int(gm->objectiveBarTickUi.size())) return;
    gm->ShowTick(index);
    CompleteBarObjective(kWho);
}

void Mission2Manager::ShowMessage(const std::string& text) {
    ShowTimedMessage(*this, text);
}

}  // namespace game
