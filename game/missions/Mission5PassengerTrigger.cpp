/*
 * Passes the player's entry into the volume on to the mission manager, provided that manager
 * exists and its mission is active.
 */
#include "game/missions/Mission5PassengerTrigger.h"

#include "engine/physics/Collider.h"
#include "game/missions/Mission5Manager.h"

namespace game {

void Mission5PassengerTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    auto& manager = Mission5Manager::instance;
    if (!manager || !manager->IsMissionActive()) return;
    manager->TalkToPassenger();
}

}  // namespace game
