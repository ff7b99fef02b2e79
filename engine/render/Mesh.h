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

// A coarser surface, drawn instead of the full one when the mesh is small on
// screen. Its vertices are the mesh's own (those of a generated shape's
// coarser copies follow the full surface's, which never uses them).
struct MeshLod {
    // How far (in mesh units) the full surface may lie from this one.
    float error = 0.f;
    // One per sub-mesh of the full mesh, ranges into Mesh::lodIndices().
    std::vector<SubMesh> subMeshes;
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
    // Also drops the levels of detail: simplified index lists made for the
    // old arrays may not fit the new ones.
    void MarkModified() { ++version_; }

    // Coarser levels, finest first (errors rising), over the current arrays.
    // Refused with a log line (and none kept) when an index is out of range,
    // a level has not one range per sub-mesh, a range is outside `indices`
    // or the errors do not rise.
    bool SetLods(std::vector<uint32_t> indices, std::vector<MeshLod> levels);
    // Empty when none were set or the mesh was modified since.
    const std::vector<MeshLod>& lods() const;
    const std::vector<uint32_t>& lodIndices() const { return lodIndices_; }
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }

private:
    std::vector<uint32_t> lodIndices_;
    std::vector<MeshLod> lods_;
    uint64_t lodVersion_ = 0;  // the version the levels were made for
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace engine
