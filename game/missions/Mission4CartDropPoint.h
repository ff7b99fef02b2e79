#pragma once
// Mission4CartDropPoint: marks the food cart's storage place in the galley;
// the turbulence mission glides the cart to this object's pose.
#include "engine/core/Behaviour.h"

namespace game {

class Mission4CartDropPoint : public engine::Behaviour {};

}  // namespace game
