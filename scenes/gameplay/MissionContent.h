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

// The cabin service mission: the food cart (otherFoodCart) with the trays and
// drinks, the food and drink passengers with their delivery points, the
// cart return point. Sets ctx.otherFoodCart.
void BuildCabinServiceContent(MissionContext& ctx);
// The angry passenger mission: the passenger with stickers, the anger meter,
// the drink and food on the galley counter, the trash, the delivery points.
void BuildAngryPassengerContent(MissionContext& ctx);
// The turbulence mission: the countdown bar, three loose objects on seats,
// the storable food cart and its place in the galley.
void BuildTurbulenceContent(MissionContext& ctx);
// The lost luggage mission: the passenger at the rear with the talk and
// hand-over volumes, the suitcases in the open left bins, the timer bar.
void BuildLostLuggageContent(MissionContext& ctx);
// The story cutscene: the drawn clip, its canvas with captions and the skip button.
void BuildMissionCutscene();

}  // namespace scenes::level
