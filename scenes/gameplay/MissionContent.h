#pragma once
// Builders of the later missions' level content: each adds its manager
// under the context's managers, registers it with the mission flow, and
// builds its objects (in the cabin's frame) and its own interface.
#include <string>

#include "engine/core/GameObject.h"
#include "scenes/gameplay/LevelParts.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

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

// A mission's countdown panel, on its own canvas at the top centre under the
// message bar: the title at its top left, the shrinking fill below it and the
// time left at its right end. Built hidden; its children are named after the
// managers' fields ("timerFillImage", "timerText"), so each is found under
// its own panel.
struct TimerPanel {
    engine::GameObject* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
};
TimerPanel BuildTimerPanel(const std::string& name, const std::string& title, const std::string& startText,
                           glm::vec4 panelColor, glm::vec4 fillColor,
                           const std::string& fillName = "timerFillImage");

}  // namespace scenes::level
