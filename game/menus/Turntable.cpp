/*
 * Multiplies a small yaw in front of the present rotation, so the spin follows the parent's Y
 * axis.
 */
#include "game/menus/Turntable.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Turntable::Update() {
    auto& t = transform();
    t.localRotation =
        glm::angleAxis(glm::radians(degreesPerSecond * engine::Time::deltaTime()), glm::vec3(0, 1, 0)) *
        t.localRotation;
}

}  // namespace game
