#pragma once
// Small steps every later mission takes through the scene's shared mission
// interface. Each tests its collaborator for absence first; where a mission
// cannot do without it, `who` names the mission in the warning logged.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// The message bar of the gameplay manager, when there is one.
void MissionMessage(const std::string& text);
// Ticks the animated objective bar on; a scene without one gets a warning.
void CompleteBarObjective(std::string_view who);
// Shows the gameplay manager's objective tick `index` when it has that many.
void ShowObjectiveTick(int index);
// Enables or disables the waypoint marker on the object or below it.
void SetWaypointMarker(engine::GameObject& object, bool enabled);

}  // namespace game
