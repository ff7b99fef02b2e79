#pragma once
// EventGame: turns enabling and disabling its component into scene events,
// so the scene can chain effects (confetti on a claimed look, say).
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class EventGame : public engine::Behaviour {
public:
    engine::Event<> OnEnableEvent;
    engine::Event<> OnDisableEvent;

    void OnEnable() override { OnEnableEvent.Invoke(); }
    void OnDisable() override { OnDisableEvent.Invoke(); }
    // Both end the activity, as the scene wires them.
    void StartNextActivity() { OnDisableEvent.Invoke(); }
    void EndNextActivity() { OnDisableEvent.Invoke(); }
};

}  // namespace game
