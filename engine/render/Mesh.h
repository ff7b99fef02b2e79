#pragma once
// Mesh: triangles with per-vertex positions, normals and texture coordinates,
// optionally split into sub-meshes (one material each). Shared by reference;
// after editing the arrays call MarkModified() so the GPU copy is refreshed.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"

namespace engine {

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // empty: computed on RecalculateNormals
    std::vector<glm::vec2> uvs;      // empty: zeros
    std::vector<uint32_t> indices;   // triangle list, counter-clockwise front faces
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh of all indices
    Bounds bounds;
    // The surface of a solid (the factory's box, sphere, capsule, cylinder
    // and combinations of them): its back faces are hidden behind its front
    // ones, so the renderer skips them unless the camera is inside.
    bool closed = false;

    size_t vertexCount() const { return positions.size(); }
    size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(size_t i) const;

    // Area-weighted face normals averaged per vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkModified() { ++version_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

private:
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace engine
