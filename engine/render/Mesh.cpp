#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

#include "engine/render/RenderBackend.h"

namespace engine {

Mesh::Mesh() : id_(NextGpuObjectId()) {}

Mesh::~Mesh() {
    if (auto* b = ActiveRenderBackend()) b->ForgetMesh(id_);
}

SubMesh Mesh::GetSubMesh(size_t i) const {
    if (subMeshes.empty()) return {0, uint32_t(indices.size())};
    return subMeshes[std::min(i, subMeshes.size() - 1)];
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    MarkModified();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (auto& p : positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    bounds = Bounds::MinMax(mn, mx);
}

}  // namespace engine
