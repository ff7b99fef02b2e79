#pragma once
// The prank sandbox's interactive props outside the aircraft, to the right
// of the player's start: pickable things on a table, a suitcase that pops
// when tapped, a hop kiosk, a parrot cage that opens for good, a fruit stand
// that puts out one more fruit per press, and a baggage tug driving a loop.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {
class PickableObject;
class TapToUIInteract;
}  // namespace game

namespace scenes {

// The play mat everything of the sandbox stands on: its centre and size.
inline constexpr glm::vec3 kMatCentre{15.f, 0.f, 11.f};
inline constexpr glm::vec3 kMatSize{12.f, 0.06f, 12.f};

void BuildSandboxProps(engine::Scene& scene);

// An empty object at a local position, for spots, view points and holders.
engine::GameObject& Point(const std::string& name, engine::Transform* parent, glm::vec3 at);
// Everything a player can pick up: on the "Pickable" layer, a body, an
// outline, and carried at its own size.
game::PickableObject& MakePickable(engine::GameObject& go, float mass);
// Gives a holder's first child the look its PersistentEnableState will give
// it at start, already at build time: inside a panel not shown yet that
// start waits for the first showing.
void ShowIfEarned(engine::GameObject& holder);
// A standing sign with a world-space button the player taps from close by;
// its "<name>ViewPoint" child is where a visitor stands to use it.
game::TapToUIInteract& MakeKiosk(engine::Transform* parent, const std::string& name, const std::string& label,
                                 glm::vec3 position, float yawDegrees, glm::vec4 color);

}  // namespace scenes
