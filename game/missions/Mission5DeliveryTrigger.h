#pragma once
// Mission5DeliveryTrigger: the hand-over volume at the lost luggage
// passenger; walking in holding a suitcase hands it over.
#include "engine/core/Behaviour.h"

namespace game {

class Mission5DeliveryTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
