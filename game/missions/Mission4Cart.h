#pragma once
// Mission4Cart: the trigger volume on the turbulence mission's food cart.
// The player walking into it while the mission waits for the cart starts the
// cart's glide into storage; it answers once.
#include "engine/core/Behaviour.h"

namespace game {

class Mission4Cart : public engine::Behaviour {
public:
    bool triggered = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
