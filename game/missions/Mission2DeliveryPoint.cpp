/*
 * Serves one passenger's tray or drink when the player's body is in the volume, and later releases
 * the empty tray. The trigger callbacks lead to TryDeliver, which checks the mission state and the
 * held object, then to DeliverObject, which reports to Mission2Manager and parks the item here.
 * The completed flag links the two halves: delivery sets it, TakeEmptyTray needs it and clears it.
 * Awake has to store the outline's look before SetPassengerOutline first switches it on.
 */
#include "game/missions/Mission2DeliveryPoint.h"

#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission2Manager.h"

namespace game {

SKYMONKEY_FIELDS(Mission2DeliveryPoint, .Field("deliveryType", &Mission2DeliveryPoint::deliveryType)
                                            .Field("requiredObject", &Mission2DeliveryPoint::requiredObject)
                                            .Field("completed", &Mission2DeliveryPoint::completed)
                                            .Field("highlighted", [](const Mission2DeliveryPoint& p) {
                                                return p.passengerOutline && p.passengerOutline->enabled();
                                            }))

bool IsPlayerBody(const engine::Collider& other) {
    return other.CompareTag("Player");
}

void Mission2DeliveryPoint::Awake() {
    if (!passengerOutline) return;
    originalOutlineColor = passengerOutline->outlineColor;
    originalOutlineWidth = passengerOutline->outlineWidth;
}

// Switching on writes the stored look back first, so a colour or width set elsewhere does not
// carry into the next highlight. With no outline assigned, the waypoint marker is left alone too.
void Mission2DeliveryPoint::SetPassengerOutline(bool value) {
    if (!passengerOutline) return;
    if (value) {
        passengerOutline->outlineColor = originalOutlineColor;
        passengerOutline->outlineWidth = originalOutlineWidth;
    }
    passengerOutline->SetEnabled(value);
    if (waypointIndicator) waypointIndicator->SetEnabled(value);
}

// OnTriggerStay repeats this call, so an item picked up inside the volume is served as well;
// completed ends the attempts.
void Mission2DeliveryPoint::TryDeliver() {
    auto& manager = Mission2Manager::instance;
    if (completed || !manager || !manager->IsMissionActive()) return;
    // A drink point needs objective 1, so it ignores the player while trays are still being served
    // in objective 0.
    const int needed = deliveryType == DeliveryType::Food ? 0 : 1;
    if (manager->CurrentObjective() != needed) return;
    auto& hands = PickDropController::Instance;
    if (!hands || !hands->isHolding) return;
    PickableObject* held = hands->GetHeldObject();
    if (!held || held != requiredObject.get()) return;
    const bool accepted =
        deliveryType == DeliveryType::Food ? manager->CanDeliverFood(held) : manager->CanDeliverDrink(held);
    if (accepted) DeliverObject(*held);
}

void Mission2DeliveryPoint::DeliverObject(PickableObject& obj) {
    completed = true;
    // The manager may advance the objective inside this call. The last drink unlocks the trays,
    // but not the drink just served, so the locking further down still holds.
    auto& manager = Mission2Manager::instance;
    if (deliveryType == DeliveryType::Food)
        manager->FoodDelivered(obj);
    else
        manager->DrinkDelivered(obj);
    if (auto* rb = obj.GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetAngularVelocity(glm::vec3(0.f));
        rb->isKinematic = true;
    }
    if (auto* c = obj.GetComponent<engine::Collider>()) c->SetEnabled(false);
    auto& t = obj.transform();
    t.SetParent(&transform(), false);
    t.localPosition = glm::vec3(0.f);
    t.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    t.localScale = obj.originalScaleValue;
    obj.isPicked = false;
    obj.canBePicked = false;
    obj.cantBePicked = true;
    obj.SetOutline(false);
    if (PickDropController::Instance) PickDropController::Instance->ClearHeldObjectAfterMissionDrop();
    SetPassengerOutline(false);
}

bool Mission2DeliveryPoint::CanTakeEmptyTray() const {
    auto& manager = Mission2Manager::instance;
    return completed && manager && manager->IsMissionActive() && manager->CurrentObjective() == 2;
}

void Mission2DeliveryPoint::TakeEmptyTray() {
    if (!CanTakeEmptyTray() || !requiredObject) return;
    PickableObject& tray = *requiredObject;
    tray.canBePicked = true;
    tray.cantBePicked = false;
    if (auto* c = tray.GetComponent<engine::Collider>()) c->SetEnabled(true);
    tray.SetOutline(true);
    tray.transform().SetParent(nullptr, true);
    if (auto* rb = tray.GetComponent<engine::Rigidbody>()) rb->isKinematic = false;
    // With completed cleared, a second event does nothing. The point cannot serve the tray again
    // either, since objective 2 fails TryDeliver's check.
    completed = false;
    SetPassengerOutline(false);
}

}  // namespace game
