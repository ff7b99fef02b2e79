#pragma once
// Small steps every later mission takes through the scene's shared mission
// interface. Each tests its collaborator for absence first; where a mission
// cannot do without it, `who` names the mission in the warning logged.
#include <string>
#include <string_view>

namespace engine {
class Behaviour;
class GameObject;
}  // namespace engine

namespace game {

// The message bar of the gameplay manager, when there is one.
void MissionMessage(const std::string& text);
// Ticks the animated objective bar on; a scene without one gets a warning.
void CompleteBarObjective(std::string_view who);
// Shows the gameplay manager's objective tick `index` when it has that many.
void ShowObjectiveTick(int index);
// The message bar on `owner`'s own clock: shown with the text, hidden 2.5 s
// after the owner's latest message (its pending hide is cancelled first).
void ShowTimedMessage(engine::Behaviour& owner, const std::string& text);
// The waypoint marker of the cabin service's food cart (the turbulence
// manager's otherFoodCart); without one, `who` warns and nothing changes.
void SetFoodCartMarker(std::string_view who, bool enabled);
// Takes the outline off every boarding bag the gameplay manager holds.
void DisableBoardingBagOutlines();
// Enables or disables the waypoint marker on the object or below it.
void SetWaypointMarker(engine::GameObject& object, bool enabled);

}  // namespace game
