#pragma once
// DoorState: opens the sandbox cage. The door tween plays, and 1.5 s later
// the cage goes for good (its persistent state is cleared), task 1 unlocks
// and the guide's arrow shows; 5 s after that the door itself goes too. Keep
// this component off the cage: hiding the cage would end the sequence.
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class DoorState : public engine::Behaviour {
public:
    engine::Ref<engine::Tween> doorAnim;
    engine::Ref<engine::GameObject> cage;          // carries a PersistentEnableState
    engine::Ref<engine::GameObject> mainCageDoor;  // carries a PersistentEnableState

    void PlayDoorAnim();

private:
    engine::Routine OpenRoutine();
};

}  // namespace game
