/*
 * Walks a path corner by corner and returns a horizontal velocity for each step, bent around
 * nearby characters by Detour's velocity sampling. Follow sets the path and clears the arrival;
 * Steer then moves the corner index forward, so it is expected every frame, while nextCorner and
 * remaining only read that index. CharactersNear supplies the obstacles for Steer, and StickAxis
 * turns the resulting velocity into stick input.
 */
#include "engine/nav/NavSteering.h"

#include <recastnavigation/DetourObstacleAvoidance.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

constexpr int kMaxCircles = 8;

float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

bool IsUnder(const Transform* t, const GameObject* self) {
    for (; t; t = t->parent())
        if (&t->gameObject() == self) return true;
    return false;
}

}  // namespace

// Room for kMaxCircles circles and no wall segments: walls are left to the path. If the allocation
// fails, Steer returns the undisturbed velocity.
NavSteering::NavSteering() : avoid_(dtAllocObstacleAvoidanceQuery()) {
    if (avoid_) avoid_->init(kMaxCircles, 0);
}

NavSteering::~NavSteering() {
    dtFreeObstacleAvoidanceQuery(avoid_);
}

void NavSteering::Follow(NavPath path) {
    path_ = std::move(path);
    // Corner 0 is where the path starts, so walking begins towards corner 1. A path of one corner
    // aims at that corner.
    next_ = path_.corners.size() > 1 ? 1 : 0;
    arrived_ = false;
}

glm::vec3 NavSteering::nextCorner(const glm::vec3& position) const {
    return next_ < path_.corners.size() ? path_.corners[next_] : position;
}

float NavSteering::remaining(const glm::vec3& position) const {
    if (next_ >= path_.corners.size()) return 0.f;
    float d = Flat(position, path_.corners[next_]);
    // Adds the legs after the current corner to the straight distance to it, heights ignored.
    for (size_t i = next_ + 1; i < path_.corners.size(); ++i) d += Flat(path_.corners[i - 1], path_.corners[i]);
    return d;
}

glm::vec3 NavSteering::Steer(const glm::vec3& position, const glm::vec3& velocity, float maxSpeed,
                             const std::vector<NavObstacle>& obstacles) {
    if (path_.corners.empty() || arrived_) return glm::vec3(0.f);
    const size_t last = path_.corners.size() - 1;
    while (next_ < last && Flat(position, path_.corners[next_]) < cornerDistance) ++next_;
    if (next_ == last && Flat(position, path_.corners[last]) < arriveDistance) {
        arrived_ = true;
        return glm::vec3(0.f);
    }
    glm::vec3 to = path_.corners[next_] - position;
    to.y = 0.f;
    const float len = glm::length(to);
    if (len < 1e-4f) return glm::vec3(0.f);
    float speed = maxSpeed;
    // Slows only on the last leg: with the default 0.8 m, 0.4 m to go gives half speed. The floor
    // of a quarter keeps the walker moving until it is within arriveDistance.
    if (next_ == last) speed *= std::clamp(len / slowDownDistance, 0.25f, 1.f);
    glm::vec3 want = to / len * speed;
    if (obstacles.empty() || !avoid_) return want;

    avoid_->reset();
    int added = 0;
    for (const NavObstacle& o : obstacles) {
        // Obstacles past the eighth are dropped, so the list should come nearest first.
        if (added == kMaxCircles) break;
        // Put at the walker's height because avoidance works in the horizontal plane.
        const glm::vec3 p{o.position.x, position.y, o.position.z};
        const glm::vec3 v{o.velocity.x, 0.f, o.velocity.z};
        // The same velocity serves as actual and desired, as an obstacle's intention is not known
        // here.
        avoid_->addCircle(&p.x, o.radius, &v.x, &v.x);
        ++added;
    }
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
    const glm::vec3 cur{velocity.x, 0.f, velocity.z};
    glm::vec3 out(0.f);
    avoid_->sampleVelocityAdaptive(&position.x, radius, maxSpeed, &cur.x, &want.x, &out.x, &params);
    out.y = 0.f;
    return out;
}

std::vector<NavObstacle> NavSteering::CharactersNear(const glm::vec3& point, float range, const GameObject* self) {
    std::vector<NavObstacle> out;
    for (Collider* c : Physics::OverlapSphere(point, range)) {
        if (IsUnder(&c->transform(), self)) continue;
        const bool controller = dynamic_cast<CharacterController*>(c) != nullptr;
        // A capsule without a body is static geometry, not a character. Controllers need their own
        // test, since they report no attached body.
        const bool capsule = dynamic_cast<CapsuleCollider*>(c) != nullptr && c->attachedRigidbody();
        if (!controller && !capsule) continue;
        const Bounds b = c->bounds();
        NavObstacle o;
        o.position = b.center;
        o.radius = std::max(b.extents.x, b.extents.z);
        if (controller) o.velocity = static_cast<CharacterController*>(c)->velocity();
        else if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->isKinematic) o.velocity = rb->velocity();
        out.push_back(o);
    }
    // Nearest first, because Steer takes only the first kMaxCircles.
    std::sort(out.begin(), out.end(), [&](const NavObstacle& a, const NavObstacle& b) {
        return Flat(a.position, point) < Flat(b.position, point);
    });
    return out;
}

// Projects the velocity on the body's right and forward axes. At yaw 0 forward is -Z, so velocity
// (0, 0, -1) with speed 2 gives (0, 0.5); anything longer than a full push is cut to length 1.
glm::vec2 NavSteering::StickAxis(float yawDegrees, const glm::vec3& velocity, float speed) {
    if (speed <= 0.f) return glm::vec2(0.f);
    const float yaw = glm::radians(yawDegrees);
    const glm::vec3 forward{-std::sin(yaw), 0.f, -std::cos(yaw)};
    const glm::vec3 right{std::cos(yaw), 0.f, -std::sin(yaw)};
    glm::vec2 axis{glm::dot(velocity, right) / speed, glm::dot(velocity, forward) / speed};
    const float len = glm::length(axis);
    return len > 1.f ? axis / len : axis;
}

}  // namespace engine
