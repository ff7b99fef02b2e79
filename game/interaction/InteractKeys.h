#pragma once
// InteractKeys: keyboard and controller shortcuts for the pick, drop and
// close buttons on desktop, where the mouse is busy looking around. A key
// clicks its button exactly as a tap would, so only a shown, interactable
// button reacts. E or the controller's West button picks or closes; Q or
// North drops.
#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class InteractKeys : public engine::Behaviour {
public:
    engine::Ref<engine::Button> pickBtn;
    engine::Ref<engine::Button> dropBtn;
    engine::Ref<engine::Button> altButton;

    void Update() override;
};

}  // namespace game
