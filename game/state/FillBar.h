#pragma once
// FillBarOver: the progress fill the splash, loading panels and loading bars
// share. Every frame until `duration` has passed it adds the frame time and
// sets the fill to elapsed / duration (clamped to 0..1). It leaves the fill at
// its last value; callers that want it full set it themselves.
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace game {

engine::Routine FillBarOver(engine::Ref<engine::Image> bar, float duration);

}  // namespace game
