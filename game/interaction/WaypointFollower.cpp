/*
 * Start puts the object on the first waypoint and aims it at the second; Update then moves, turns
 * and checks arrival, in that order, each frame. currentWaypointIndex names the waypoint being
 * approached, and isMoving ends the run when a path without loop is finished.
 */
#include "game/interaction/WaypointFollower.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kArrivedDistance = 0.05f;

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len == 0.f) return to;
    return from + d / len * maxStep;
}

// A rotation whose forward (-Z) points along dir, kept upright.
glm::quat LookRotation(const glm::vec3& dir) {
    // dir must not be zero, since it is normalised; Update checks its length before calling.
    const glm::vec3 f = glm::normalize(dir);
    // World up is useless as a reference when looking almost straight up or down, because the two
    // directions are then nearly parallel; Z takes its place.
    const glm::vec3 up =
        std::abs(glm::dot(f, glm::vec3(0, 1, 0))) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::quatLookAtRH(f, up);
}
}  // namespace

void WaypointFollower::Start() {
    if (waypoints.empty()) {
        engine::Log::Warning("No waypoints assigned!");
        isMoving = false;
        return;
    }
    if (auto& first = waypoints.front())
        transform().SetPositionAndRotation(first->position(), first->rotation());
    if (waypoints.size() > 1) currentWaypointIndex = 1;
}

void WaypointFollower::Update() {
    if (!isMoving || currentWaypointIndex < 0 || currentWaypointIndex >= int(waypoints.size())) return;
    auto& target = waypoints[size_t(currentWaypointIndex)];
    if (!target) return;
    auto& t = transform();
    const glm::vec3 goal = target->position();
    const float dt = engine::Time::deltaTime();
    t.SetPosition(MoveTowards(t.position(), goal, moveSpeed * dt));

    // Taken after the move, so a step that lands on the goal leaves no direction and the rotation
    // stays as it is.
    const glm::vec3 dir = goal - t.position();
    if (glm::length(dir) > 1e-5f)
        t.SetRotation(glm::slerp(t.rotation(), LookRotation(dir), std::clamp(rotateSpeed * dt, 0.f, 1.f)));

    // Looping only resets the index, so the object travels back to the first waypoint instead of
    // jumping there.
    if (glm::distance(t.position(), goal) < kArrivedDistance) {
        ++currentWaypointIndex;
        if (currentWaypointIndex >= int(waypoints.size())) {
            if (loop)
                currentWaypointIndex = 0;
            else
                isMoving = false;
        }
    }
}

}  // namespace game
