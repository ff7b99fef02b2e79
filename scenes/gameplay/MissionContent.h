#pragma once
// Builders of the later missions' level content: each adds its manager
// under the context's managers, registers it with the mission flow, and
// builds its objects (in the cabin's frame) and its own interface.
#include "engine/core/GameObject.h"
#include "scenes/gameplay/LevelParts.h"

namespace game {
class GameplayManager;
}

namespace scenes::level {

// The turbulence mission: the countdown bar, three loose objects on seats,
// the storable food cart and its place in the galley.
void BuildTurbulenceContent(MissionContext& ctx);
// The lost luggage mission: the passenger at the rear with the talk and
// hand-over volumes, the suitcases in the open left bins, the timer bar.
void BuildLostLuggageContent(MissionContext& ctx);
// The story cutscene: the drawn clip, its canvas with captions and the skip button.
void BuildMissionCutscene();

}  // namespace scenes::level
