#pragma once
// ReleasePointerOnShow: gives the mouse back when its object shows. A panel
// whose choices are on-screen buttons (the scan's CLEAR and REJECT, a
// mission's result, the rating) cannot be clicked while the mouse is held
// for looking, and the hint that says how to free it is long gone by then.
// A click in the world takes it again.
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

namespace game {

class ReleasePointerOnShow : public engine::Behaviour {
public:
    void OnEnable() override {
        if (engine::Input::pointerCaptured()) engine::Input::SetPointerCaptured(false);
    }
};

}  // namespace game
