#pragma once
// PlayerControl: hooks for the scenario runner and tools to drive the
// player, found as the active object tagged "Player" with an enabled
// FirstPersonController. Each returns false (and logs a warning) when there
// is no such player.
#include <glm/glm.hpp>

namespace engine {

class FirstPersonController;

class PlayerControl {
public:
    static FirstPersonController* FindPlayer();
    // Pushes the movement stick (forward, right in -1..1) for `seconds` of
    // game time; the body moves through its character controller, so walls
    // still stop it.
    static bool ScriptedMove(float forward, float right, float seconds);
    static bool scriptedMoveActive();
    // Places the body at the point (controller off, transform set, controller on).
    static bool PlayerGoto(const glm::vec3& worldPosition);
    // Turns body yaw and camera pitch so the camera looks at the point.
    static bool PlayerLook(const glm::vec3& worldPoint);
};

}  // namespace engine
