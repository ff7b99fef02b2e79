#pragma once
// MissionDropPoint: the trigger volume of one bag's overhead compartment.
// While the player stands in it holding that bag the place button shows;
// pressing it parents the bag to dropPoint and frees the player's hands.
// Several points may share one place button: a point only answers the press
// while the player is inside it.
#include "engine/core/Behaviour.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Transform.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine

namespace game {

class PickableObject;

class MissionDropPoint : public engine::Behaviour {
public:
    engine::Ref<PickableObject> requiredObject;
    engine::Ref<engine::Transform> dropPoint;  // own transform unless set
    bool disableColliderAfterDrop = true;
    engine::Ref<engine::Button> placeButton;
    engine::Ref<engine::Collider> dropCollider;  // own collider unless set; made a trigger
    bool completed = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override { PlayerInTrigger(other); }
    void OnTriggerStay(engine::Collider& other) override { PlayerInTrigger(other); }
    void OnTriggerExit(engine::Collider& other) override;

    void OnPlaceButtonPressed();

private:
    void PlayerInTrigger(engine::Collider& other);
    void SetButton(bool shown);
    void CompleteDrop();

    engine::ScopedConnection placeBinding_;
    bool playerInside_ = false;
};

}  // namespace game
