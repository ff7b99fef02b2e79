/*
 * Offers whatever the player is holding to Mission5Manager on entry, but only while the mission is
 * active at objective 2. The manager judges whether it is the right suitcase; empty hands get a
 * reminder instead.
 */
#include "game/missions/Mission5DeliveryTrigger.h"

#include "engine/physics/Collider.h"
#include "game/interaction/PickDropController.h"
#include "game/missions/Mission5Manager.h"
#include "game/missions/MissionSupport.h"

namespace game {

void Mission5DeliveryTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto& manager = Mission5Manager::instance;
    if (!manager || !manager->IsMissionActive() || manager->CurrentObjective() != 2) return;
    if (!PickDropController::Instance) return;
    if (auto* held = PickDropController::Instance->GetHeldPickableObject())
        manager->DeliverLuggage(held);
    else
        MissionMessage("BRING THE SUITCASE TO THE PASSENGER.");
}

}  // namespace game
