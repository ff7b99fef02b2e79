#pragma once
// WaypointFollower: moves its object along a path of waypoints at moveSpeed,
// turning smoothly towards where it goes, and starts over at the first
// waypoint when `loop` is set. Scenery only: it sets the transform directly.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class WaypointFollower : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float moveSpeed = 3.f;    // metres per second
    float rotateSpeed = 5.f;  // interpolation factor per second
    bool loop = true;
    int currentWaypointIndex = 0;
    bool isMoving = true;

    void Start() override;
    void Update() override;
};

}  // namespace game
