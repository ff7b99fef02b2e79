#pragma once
// PlaySoundEffects: lets scene buttons and objects play an effect by number.
#include "engine/core/Behaviour.h"

namespace game {

class PlaySoundEffects : public engine::Behaviour {
public:
    void PlaySound(int num);
};

}  // namespace game
