#pragma once
// Mission5PassengerTrigger: the talk volume around the lost luggage
// passenger; walking in starts the search (once).
#include "engine/core/Behaviour.h"

namespace game {

class Mission5PassengerTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
