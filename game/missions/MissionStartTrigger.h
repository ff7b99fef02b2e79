#pragma once
// MissionStartTrigger: the trigger volume at the cabin entrance. Before the
// boarding mission it keeps the player outside at the pre-mission spawn
// point; once the security check is complete, entering it starts boarding:
// the player is put inside the cabin, the stage is saved and the bags, doors
// and objective bar are set up.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

namespace game {

class MissionStartTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> player;       // the player's body
    engine::Ref<engine::Transform> playerChild;  // the camera rig inside the body
    engine::Ref<engine::Transform> preMissionSpawnPoint;
    engine::Ref<engine::Transform> missionStartPoint;
    engine::Ref<engine::Transform> missionStartChildPoint;  // local pose for playerChild
    int missionNumber = 0;
    engine::Ref<engine::Collider> triggerCollider;  // own collider unless set; made a trigger
    bool missionStarted = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void StartMission();

private:
    // Places the player's body with its character controller switched off.
    void PlacePlayer(const engine::Transform& point, const engine::Transform* childPoint);
};

}  // namespace game
