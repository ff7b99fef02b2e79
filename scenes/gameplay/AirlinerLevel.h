#pragma once
#include "engine/core/Scene.h"

namespace scenes {

// The airliner level of the gameplay scene: the apron with the security
// check, the boarding stairs, the aircraft and its cabin, the mission
// managers (gameplay, objective bar, security check, boarding start) and
// the mission interface. Runs after BuildGameShell and BuildPlayer; it finds
// the player by its components and puts it at the cabin's start point (the
// start trigger moves it out to the security check on a new game).
void BuildAirlinerLevel(engine::Scene& scene);

}  // namespace scenes
