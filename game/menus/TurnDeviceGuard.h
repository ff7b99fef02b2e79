#pragma once
// TurnDeviceGuard: the game is laid out for landscape only. While the
// screen is taller than wide it shows `turnDevicePanel` (an opaque "turn
// your device" screen over everything) and hides it again once the screen
// is sideways. Checked every frame, in real time, so it works while paused.
#include "engine/core/Engine.h"

namespace game {

class TurnDeviceGuard : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> turnDevicePanel;

    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace game
