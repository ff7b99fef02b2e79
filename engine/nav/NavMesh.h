#pragma once
// NavMesh: where a walker of a given size can stand and go, baked with
// Recast from triangles (usually the static colliders of the loaded scenes)
// and searched with Detour. Paths are lists of corners on the mesh surface,
// start first. A NavMesh is a plain value owned by whoever baked it; it does
// not follow later changes to the level (bake again for that).
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class Collider;

// The walker the mesh is made for: the character controller's capsule and
// what it can climb.
struct NavAgent {
    float radius = 0.3f;
    float height = 1.8f;
    float maxClimb = 0.3f;  // a step up, metres
    float maxSlope = 45.f;  // degrees
};

struct NavBakeSettings {
    NavAgent agent;
    float cellSize = 0.15f;   // horizontal voxel, metres
    float cellHeight = 0.1f;  // vertical voxel, metres
    // Only geometry inside this box counts; unset: all of it.
    std::optional<Bounds> area;
    // Layers of the colliders that are baked.
    uint32_t layerMask = 0xFFFFFFFFu;
    // Characters standing where they stand now (kinematic capsules: a guide
    // at her post, crew by the door) are baked as obstacles too. Those that
    // walk off leave a hole in the mesh where they stood.
    bool bakeStandingCharacters = false;
};

// What a path search found. `complete` is false when the goal could not be
// reached: the corners then lead as close to it as the mesh allows.
struct NavPath {
    std::vector<glm::vec3> corners;
    bool complete = false;
    bool found() const { return !corners.empty(); }
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes from a triangle soup (world space, three indices per triangle).
    // Null (with the reason in `why`) when nothing walkable comes out.
    static std::unique_ptr<NavMesh> Bake(const std::vector<glm::vec3>& vertices, const std::vector<int>& triangles,
                                         const NavBakeSettings& settings, std::string* why = nullptr);
    // Bakes from the static colliders of the loaded scenes: solid, enabled,
    // on an active object, without a rigid body and not a character
    // controller (bodies and characters move, so they are not ground).
    static std::unique_ptr<NavMesh> BakeFromColliders(const NavBakeSettings& settings, std::string* why = nullptr);
    // Whether BakeFromColliders would take this collider.
    static bool IsStaticGeometry(const Collider& collider, uint32_t layerMask = 0xFFFFFFFFu);
    // A character's body: a capsule on a kinematic body.
    static bool IsStandingCharacter(const Collider& collider);
    // The collider's surface as triangles in world space, appended.
    static void AppendTriangles(const Collider& collider, std::vector<glm::vec3>& vertices, std::vector<int>& triangles);

    // The nearest point on the mesh within `halfExtents` of p.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& p, const glm::vec3& halfExtents = {1.f, 2.f, 1.f}) const;
    NavPath FindPath(const glm::vec3& from, const glm::vec3& to) const;
    // A complete path from `from` to a place to stand near `target`: a mesh
    // point between `keepAway` and `reach` from it horizontally (the target's
    // own spot first when keepAway is 0), its height within `below`..`above`
    // of the target's. Nearer rings first, then the side facing `from`. Not
    // found when no such place can be reached.
    NavPath FindPathNear(const glm::vec3& from, const glm::vec3& target, float reach, float keepAway = 0.f,
                         float below = 3.f, float above = 1.f) const;

    const NavBakeSettings& settings() const { return settings_; }
    int polygonCount() const { return polygons_; }
    int sourceTriangles() const { return sourceTriangles_; }

private:
    NavMesh() = default;
    NavBakeSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
    int sourceTriangles_ = 0;
};

}  // namespace engine
