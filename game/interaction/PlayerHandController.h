#pragma once
// PlayerHandController: the first-person hands. Swaps the hand animator
// between the idle, walk and pick controllers; a pick plays for the length of
// the pick controller's first clip and then falls back to idle. The hands
// also follow the movement joystick: walking while it is in use.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/input/MoveJoystick.h"

namespace game {

class PlayerHandController : public engine::Behaviour {
public:
    // The latest enabled hands.
    static inline engine::Ref<PlayerHandController> instance;

    engine::Ref<engine::Animator> animator;  // its own, taken when created
    std::shared_ptr<engine::AnimatorController> idleController;
    std::shared_ptr<engine::AnimatorController> walkController;
    std::shared_ptr<engine::AnimatorController> pickController;
    bool pick = false;  // a pick animation is playing
    // The movement stick of the first-person controls: while it shows as in
    // use the hands walk, otherwise they idle (asked at every physics step).
    engine::Ref<engine::MoveJoystick> moveJoystick;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    void PlayIdle();
    void PlayWalk();
    void PlayPick();

private:
    void Swap(const std::shared_ptr<engine::AnimatorController>& controller);
    engine::Routine PickRoutine();
};

}  // namespace game
