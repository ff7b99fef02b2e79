#pragma once
// MeshFactory: primitive meshes centred on the origin (sizes in metres) and
// the combination of transformed parts into one mesh, which is how scenes
// build cabins and props out of boxes and cylinders.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.f};
};

class MeshFactory {
public:
    static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1.f));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // The upper half of a sphere (+Y), open at the equator: a cap for an open tube's end.
    static std::shared_ptr<Mesh> Dome(float radius = 0.5f, int segments = 24, int rings = 8);
    // Along Y; height includes the two half-sphere caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
    // Along Y, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    // Along Y, open at both ends: a shell one can stand inside.
    static std::shared_ptr<Mesh> Tube(float radius = 0.5f, float height = 2.f, int segments = 24);
    // On the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
    // On the XY plane facing +Z.
    static std::shared_ptr<Mesh> Quad(float width = 1.f, float height = 1.f);
    // One mesh of all parts. With mergeSubMeshes false each part becomes a
    // sub-mesh of its own (one material per part).
    static std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts, bool mergeSubMeshes = true);
    // One mesh with a sub-mesh per group (one material per group, an empty
    // group gives an empty sub-mesh), in a single pass.
    static std::shared_ptr<Mesh> CombineGroups(const std::vector<std::vector<MeshPart>>& groups);
};

}  // namespace engine
