/*
 * Passes the player's entry into the cart's volume on to Mission4Manager while that is waiting for
 * the cart, and latches triggered so later entries do nothing.
 */
#include "game/missions/Mission4Cart.h"

#include "engine/core/FieldTable.h"
#include "engine/physics/Collider.h"
#include "game/missions/Mission4Manager.h"

namespace game {

SKYMONKEY_FIELDS(Mission4Cart, .Field("triggered", &Mission4Cart::triggered))

void Mission4Cart::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player") || triggered) return;
    auto& manager = Mission4Manager::instance;
    if (!manager || !manager->CanTriggerCart()) return;
    triggered = true;
    manager->CompleteCartObjective();
}

}  // namespace game
