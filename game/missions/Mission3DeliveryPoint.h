#pragma once
// Mission3DeliveryPoint: a trigger volume beside the angry passenger. When the
// player walks in carrying the item this point takes (and it is that item's
// turn), the item is handed over at placementPoint.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace game {

class Mission3DeliveryPoint : public engine::Behaviour {
public:
    // Not the cabin service's order: here the drink comes first.
    enum class DeliveryType { Drink = 0, Food = 1 };

    DeliveryType deliveryType = DeliveryType::Drink;
    engine::Ref<engine::Transform> placementPoint;  // own transform unless set

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
