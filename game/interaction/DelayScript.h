#pragma once
// DelayScript: raises delayEvent `time` seconds (game time) after each
// CallDelay; every call runs its own timer.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class DelayScript : public engine::Behaviour {
public:
    float time = 0.f;
    engine::Event<> delayEvent;

    void CallDelay();

private:
    engine::Routine DelayRoutine();
};

}  // namespace game
