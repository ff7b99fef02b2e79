#pragma once
// InteractKeys: keyboard and controller shortcuts for the pick, drop and
// close buttons on desktop, where the mouse is busy looking around (a
// captured mouse cannot click the interface). A key clicks its button
// exactly as a tap would, so only a shown, interactable button reacts. E or
// the controller's West button picks or closes, or else clicks the first
// shown of `actionButtons` (a mission's SCAN, PLACE BAG); Q or North drops.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"

namespace game {

class InteractKeys : public engine::Behaviour {
public:
    engine::Ref<engine::Button> pickBtn;
    engine::Ref<engine::Button> dropBtn;
    engine::Ref<engine::Button> altButton;
    std::vector<engine::Ref<engine::Button>> actionButtons;

    void Update() override;
};

}  // namespace game
