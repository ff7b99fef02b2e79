#pragma once
// TapToUIInteract: a world-space interface element the player taps from
// close by. A tap on it raises tapEvent (a frame later, with a click) when
// the player stands within interactDistance; from further away it only logs.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

class TapToUIInteract : public engine::Behaviour {
public:
    engine::Event<> tapEvent;
    engine::Ref<engine::Transform> player;  // none: the object tagged "Player"
    float interactDistance = 3.f;
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;

    // The distance check and the event, as a tap on the element does it.
    void TryInteract();

private:
    engine::Routine RaiseRoutine();
};

}  // namespace game
