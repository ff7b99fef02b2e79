#pragma once
// Mission2CartReturnPoint: the trigger volume at the food cart where the
// player puts the empty trays back in the cabin service mission.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/missions/Mission2DeliveryPoint.h"

namespace engine {
class Collider;
}

namespace game {

class Mission2CartReturnPoint : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> trayPoint;  // where returned trays are put

    void OnTriggerEnter(engine::Collider& other) override {
        if (IsPlayerBody(other)) TryReturn();
    }
    void OnTriggerStay(engine::Collider& other) override {
        if (IsPlayerBody(other)) TryReturn();
    }

private:
    void TryReturn();
};

}  // namespace game
