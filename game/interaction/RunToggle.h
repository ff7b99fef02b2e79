#pragma once
// RunToggle: the on-screen RUN key of the touch controls. A phone has no
// Shift key, so without it the player could only walk; a tap switches
// between running and walking. Shown only with the touch controls.
#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "engine/input/FirstPersonController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class RunToggle : public engine::Behaviour {
public:
    engine::Ref<engine::FirstPersonController> controller;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;

    void Start() override;
    void Update() override;
    void Toggle();

private:
    engine::ScopedConnection clicked_;
};

}  // namespace game
