/*
 * Bakes the walkable mesh once when the component starts, if it is the one holding `current`, and
 * again on each direct Bake call. The result replaces the old mesh even when it is null, so a
 * failed bake leaves none.
 */
#include "engine/nav/NavMeshSurface.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace engine {

void NavMeshSurface::Start() {
    if (!current.Is(*this)) return;
    Bake();
}

bool NavMeshSurface::Bake() {
    // Works on a copy, so the controller's scaled size never overwrites `settings`: radius 0.3 at
    // scale (1, 1, 1.5) bakes with 0.45.
    NavBakeSettings s = settings;
    if (agentController) {
        const glm::vec3 scale = agentController->transform().lossyScale();
        s.agent.radius = agentController->radius * std::max(scale.x, scale.z);
        s.agent.height = agentController->height * scale.y;
        s.agent.maxClimb = agentController->stepOffset * scale.y;
        s.agent.maxSlope = agentController->slopeLimit;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::string why;
    mesh_ = NavMesh::BakeFromColliders(s, &why);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (!mesh_) {
        Log::Warning("NavMeshSurface: no navigation mesh: {}.", why);
        return false;
    }
    Log::Info("NavMeshSurface: baked {} polygons from {} triangles in {:.0f} ms.", mesh_->polygonCount(),
              mesh_->sourceTriangles(), ms);
    return true;
}

}  // namespace engine
