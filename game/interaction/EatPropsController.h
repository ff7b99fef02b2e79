#pragma once
// EatPropsController: reveals the eatable props one at a time, one more per
// call and across launches (the saved active eatable index). Each entry
// carries a PersistentEnableState that remembers it was revealed.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

class EatPropsController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> eatableProps;
    int currentIndex = 0;

    void EnableEatableProps();
};

}  // namespace game
