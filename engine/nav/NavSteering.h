#pragma once
// NavSteering: follows a NavPath corner by corner and turns the wanted
// velocity aside for characters in the way (Detour's obstacle avoidance:
// moving circles). It only says which way to go; the caller moves the body
// (for the player: the movement stick, see StickAxis). Nearby characters
// come from CharactersNear: capsules with a body of their own and other
// character controllers, as they stand this frame.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"

class dtObstacleAvoidanceQuery;

namespace engine {

class GameObject;

struct NavObstacle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float radius = 0.3f;
};

class NavSteering {
public:
    NavSteering();
    ~NavSteering();
    NavSteering(const NavSteering&) = delete;
    NavSteering& operator=(const NavSteering&) = delete;

    float radius = 0.3f;            // the walker's own
    float cornerDistance = 0.3f;    // a corner counts as passed this close
    float arriveDistance = 0.2f;    // the last corner counts as reached this close
    float slowDownDistance = 0.8f;  // eases off before the last corner

    void Follow(NavPath path);
    void Stop() { path_ = {}; next_ = 0; }
    bool following() const { return !path_.corners.empty(); }
    // True once the last corner is reached (and stays so until Follow).
    bool arrived() const { return arrived_; }
    const NavPath& path() const { return path_; }
    // The corner it heads for, or the walker's position when there is none.
    glm::vec3 nextCorner(const glm::vec3& position) const;
    // Horizontal distance still to go along the path.
    float remaining(const glm::vec3& position) const;

    // The velocity to walk with now (horizontal, at most maxSpeed).
    glm::vec3 Steer(const glm::vec3& position, const glm::vec3& velocity, float maxSpeed,
                    const std::vector<NavObstacle>& obstacles = {});

    // Characters within `range` of the point, `self` and its children left out.
    static std::vector<NavObstacle> CharactersNear(const glm::vec3& point, float range, const GameObject* self);
    // The movement stick (x right, y forward) that walks a body turned to
    // `yawDegrees` with this velocity at `speed` for a full push.
    static glm::vec2 StickAxis(float yawDegrees, const glm::vec3& velocity, float speed);

private:
    NavPath path_;
    size_t next_ = 0;
    bool arrived_ = false;
    dtObstacleAvoidanceQuery* avoid_ = nullptr;
};

}  // namespace engine
