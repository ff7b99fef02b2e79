/*
 * Recomputes normals and bounds from the vertex arrays, and checks coarser levels before keeping
 * them. A version counter ties the levels to the arrays they were made for: raising it makes
 * lods() return an empty list until SetLods succeeds again.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {

Mesh::Mesh() : id_(NextGpuObjectId()) {}

Mesh::~Mesh() {
    if (auto* b = ActiveRenderBackend()) b->ForgetMesh(id_);
}

SubMesh Mesh::GetSubMesh(size_t i) const {
    if (subMeshes.empty()) return {0, uint32_t(indices.size())};
    // An index past the end gives the last sub-mesh: with two of them, index 5 yields the second.
    return subMeshes[std::min(i, subMeshes.size() - 1)];
}

bool Mesh::SetLods(std::vector<uint32_t> indices, std::vector<MeshLod> levels) {
    lodIndices_.clear();
    lods_.clear();
    auto refuse = [&](const char* why) {
        Log::Error("Mesh '{}': levels of detail refused ({}); the full mesh is drawn at every size.", name, why);
        return false;
    };
    for (uint32_t i : indices)
        if (i >= positions.size()) return refuse("an index past the last vertex");
    float lastError = 0.f;
    for (const MeshLod& level : levels) {
        if (level.subMeshes.size() != subMeshCount()) return refuse("not one range per sub-mesh");
        for (const SubMesh& s : level.subMeshes)
            if (s.indexCount % 3 != 0 || size_t(s.indexStart) + s.indexCount > indices.size())
                return refuse("a range outside the index list");
        // Negating the comparison refuses a NaN error as well; the first level's error must be
        // above 0.
        if (!(level.error > lastError) || !std::isfinite(level.error)) return refuse("errors that do not rise");
        lastError = level.error;
    }
    lodIndices_ = std::move(indices);
    lods_ = std::move(levels);
    MarkModified();  // the GPU copy takes the new lists too
    // Must follow MarkModified: that call raises the version, so a value recorded before it would
    // make lods() hide the levels just stored.
    lodVersion_ = version_;
    return true;
}

const std::vector<MeshLod>& Mesh::lods() const {
    static const std::vector<MeshLod> kNone;
    return lodVersion_ == version_ ? lods_ : kNone;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, which is what gives larger
        // faces more weight in the sum.
        glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Vertices in no triangle, or whose faces cancel out, point straight up instead of
        // dividing by zero.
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
