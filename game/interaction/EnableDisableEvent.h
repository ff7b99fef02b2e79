#pragma once
// EnableDisableEvent: raises OnObjectEnabled each time its object is enabled
// and OnObjectDisabled each time it is disabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace game {

class EnableDisableEvent : public engine::Behaviour {
public:
    engine::Event<> OnObjectEnabled;
    engine::Event<> OnObjectDisabled;

    void OnEnable() override { OnObjectEnabled.Invoke(); }
    void OnDisable() override { OnObjectDisabled.Invoke(); }
};

}  // namespace game
