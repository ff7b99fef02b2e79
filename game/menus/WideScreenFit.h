#pragma once
// WideScreenFit: a menu canvas scales with the screen's height once the
// screen is wider than the canvas's 16:9 reference (a 20:9 phone), so the
// panels' titles and bottom buttons stay on screen; on narrower screens the
// canvas keeps the blend of width and height it was made with, so the panels'
// sides stay on screen. Follows the window as it changes.
#include "engine/core/Engine.h"

namespace game {

class WideScreenFit : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override { Apply(); }

private:
    void Apply();
    float narrowMatch_ = 0.5f;
};

}  // namespace game
