/*
 * Hands the held drink or food to the angry passenger when the player enters the volume. The
 * manager decides whose turn it is, the hands place the item at the point, and the manager is then
 * told to advance.
 */
#include "game/missions/Mission3DeliveryPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/interaction/PickDropController.h"
#include "game/interaction/PickableObject.h"
#include "game/missions/Mission3Manager.h"

namespace game {

void Mission3DeliveryPoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto& manager = Mission3Manager::instance;
    auto& hands = PickDropController::Instance;
    if (!manager || !manager->IsMissionActive() || !hands) return;
    PickableObject* held = hands->GetHeldPickableObject();
    if (!held) return;
    engine::Transform* point = placementPoint ? placementPoint.get() : &transform();
    // The objective allows one kind at a time, and else-if limits each entry to one delivery.
    if (deliveryType == DeliveryType::Food && manager->CanDeliverFood(held)) {
        hands->CompleteMissionDelivery(held, point);
        manager->DeliverFood();
    } else if (deliveryType == DeliveryType::Drink && manager->CanDeliverDrink(held)) {
        hands->CompleteMissionDelivery(held, point);
        manager->DeliverDrink();
    }
}

}  // namespace game
