/*
 * Filters new contacts by layer and exempts only the touching pair of colliders, so another
 * collider of the same object is exempted when its own contact arrives.
 */
#include "game/interaction/PlayRestriction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayRestriction::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !collision.gameObject) return;
    const int layer = collision.gameObject->layer;
    if (layer != engine::LayerMask::NameToLayer("Pickable") &&
        layer != engine::LayerMask::NameToLayer("Items"))
        return;
    if (auto* own = GetComponent<engine::Collider>())
        engine::Physics::IgnoreCollision(*collision.collider, *own, true);
}

}  // namespace game
