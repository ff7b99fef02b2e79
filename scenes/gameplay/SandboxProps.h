#pragma once
// The prank sandbox's interactive props outside the aircraft, to the right
// of the player's start: pickable things on a table, a suitcase that pops
// when tapped, a hop kiosk, a parrot cage that opens for good, a fruit stand
// that puts out one more fruit per press, and a baggage tug driving a loop.
#include "engine/core/Scene.h"

namespace scenes {

void BuildSandboxProps(engine::Scene& scene);

}  // namespace scenes
