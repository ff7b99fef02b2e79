#pragma once
// MonkeyAnimatorController: every 15 to 20 s the sandbox monkey takes up
// another of its animation sets, picked at random (the same may come again).
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine

namespace game {

class MonkeyAnimatorController : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> monkeyAnimator;
    std::vector<std::shared_ptr<engine::AnimatorController>> controllers;
    float minDelay = 15.f;
    float maxDelay = 20.f;

    void Start() override;

private:
    engine::Routine SwitchSets();
};

}  // namespace game
