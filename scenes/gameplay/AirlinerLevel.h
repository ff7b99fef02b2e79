#pragma once
#include "engine/core/Scene.h"
#include "scenes/gameplay/Player.h"
#include "scenes/shell/GameShell.h"

namespace scenes {

// The airliner level of the gameplay scene: the apron with the security
// check, the boarding stairs, the aircraft and its cabin, the mission
// managers (gameplay, objective bar, security check, boarding start) and
// the mission interface. Runs after BuildGameShell and BuildPlayer, whose
// parts it is handed; it puts the player at the cabin's start point (the
// start trigger moves it out to the security check on a new game).
void BuildAirlinerLevel(engine::Scene& scene, const PlayerParts& player, const ShellParts& shell = {});

}  // namespace scenes
