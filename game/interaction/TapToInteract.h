#pragma once
// TapToInteract: tapping this object (its own collider, not a child's) plays
// its tween forward, then `delay` seconds later backward, with a click.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace game {

class TapToInteract : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> tweenObj;  // carries the Tween
    std::string doTweenString;                 // the tween's id
    float delay = 0.f;
    engine::Event<> tapEvent;  // for the scene; this component does not raise it

    void Update() override;

private:
    engine::Routine TweenRoutine();
};

}  // namespace game
