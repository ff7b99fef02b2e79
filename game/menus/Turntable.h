#pragma once
// Turntable: turns its object about the up axis at a steady speed, in game
// time; the menu's monkeys stand on one.
#include "engine/core/Engine.h"

namespace game {

class Turntable : public engine::Behaviour {
public:
    float degreesPerSecond = 30.f;
    void Update() override;
};

}  // namespace game
