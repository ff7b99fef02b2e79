#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        return uint32_t(mesh->positions.size() - 1);
    }
    // Keeps triangles front-facing along the vertex normals whatever order
    // the generator produced them in; degenerate ones (poles) are dropped.
    // Where triangles go: the mesh's own list, or a coarser level's.
    std::vector<uint32_t>* out = &mesh->indices;
    std::vector<uint32_t> lodIndices;
    std::vector<MeshLod> lods;
    size_t lodVertexStart = 0;

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        auto& p = mesh->positions;
        auto& n = mesh->normals;
        glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        out->insert(out->end(), {a, b, c});
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // The vertices and triangles made from now on form a coarser level (of
    // its own vertices, appended after the full mesh's).
    void BeginLod() {
        out = &lodIndices;
        lodVertexStart = mesh->positions.size();
        lods.push_back({0.f, {{uint32_t(lodIndices.size()), 0}}});
    }
    // Closes the level begun last; one that saves under a fifth of the
    // finer level's triangles is taken back.
    void EndLod(float error) {
        MeshLod& level = lods.back();
        level.error = error;
        SubMesh& range = level.subMeshes[0];
        range.indexCount = uint32_t(lodIndices.size()) - range.indexStart;
        const size_t finer = lods.size() > 1 ? lods[lods.size() - 2].subMeshes[0].indexCount : mesh->indices.size();
        const bool worthIt =
            range.indexCount * 5 <= finer * 4 && (lods.size() == 1 || error > lods[lods.size() - 2].error);
        if (!worthIt) {
            lodIndices.resize(range.indexStart);
            mesh->positions.resize(lodVertexStart);
            mesh->normals.resize(lodVertexStart);
            mesh->uvs.resize(lodVertexStart);
            lods.pop_back();
        }
        out = &mesh->indices;
    }
    std::shared_ptr<Mesh> Done(const char* name) {
        mesh->name = name;
        mesh->RecalculateBounds();
        mesh->MarkModified();
        if (!lods.empty()) mesh->SetLods(std::move(lodIndices), std::move(lods));
        return mesh;
    }
};

// Rings of a surface of revolution around Y joined into quads.
struct Ring {
    float y, radius;
    glm::vec2 normal;  // (radial, y) of the surface normal
    float v;
};

// How far a sphere of this radius lies from flat patches between rings
// dTheta apart and segments dPhi apart around it (the angular radius of a
// patch's corner circle).
float PatchError(float radius, float dTheta, float dPhi) {
    const float half = std::min(std::hypot(dTheta * 0.5f, dPhi * 0.5f), 0.5f * kPi);
    return std::abs(radius) * (1.f - std::cos(half));
}

// Rings of a surface of revolution around Y, segments + 1 vertices per ring
// (the seam doubled for its texture coordinates), joined into quads.
void Revolve(Builder& b, const std::vector<Ring>& rings, int segments) {
    const uint32_t first = uint32_t(b.mesh->positions.size());
    for (const Ring& r : rings)
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.f * kPi * float(j) / float(segments);
            glm::vec3 dir(std::cos(phi), 0.f, -std::sin(phi));
            glm::vec3 n = glm::normalize(dir * r.normal.x + glm::vec3(0, r.normal.y, 0));
            b.Vertex(dir * r.radius + glm::vec3(0, r.y, 0), n, {float(j) / float(segments), r.v});
        }
    const uint32_t stride = uint32_t(segments + 1);
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            uint32_t a = first + uint32_t(i) * stride + j;
            b.QuadIdx(a, a + 1, a + stride + 1, a + stride);
        }
}

void Cap(Builder& b, float y, float radius, int segments, float ny) {
    uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = uint32_t(b.mesh->positions.size());
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.f * kPi * float(j) / float(segments);
        glm::vec2 c(std::cos(phi), -std::sin(phi));
        b.Vertex({c.x * radius, y, c.y * radius}, {0, ny, 0}, c * 0.5f + 0.5f);
    }
    for (int j = 0; j < segments; ++j) b.Triangle(centre, first + j, first + j + 1);
}

// A round shape at the asked resolution, then coarser copies of it: about
// 0.8 of the segments and rings per level, down to a hexagon around. Steps
// this fine let a mesh draw close to the fewest triangles its size on screen
// allows (at 0.7 a step, a third more than needed on average).
// `build(segments, rings)` makes one copy and returns how far it lies from
// the true surface.
template <typename Build>
void RoundWithLevels(Builder& b, int segments, int rings, int minRings, Build build) {
    build(segments, rings);
    int lastSegments = segments, lastRings = rings;
    float factor = 1.f;
    for (int k = 1; k <= 8; ++k) {
        factor *= 0.8f;
        const int s = std::min(lastSegments, std::max(6, int(std::lround(float(segments) * factor))));
        const int r = std::min(lastRings, std::max(minRings, int(std::lround(float(rings) * factor))));
        if (s == lastSegments && r == lastRings) break;
        b.BeginLod();
        b.EndLod(build(s, r));
        lastSegments = s;
        lastRings = r;
    }
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Box(glm::vec3 size) {
    Builder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.f, -1.f}) {
            glm::vec3 n = axes[axis] * sign;
            // Flipping u on the negative face keeps its texture unmirrored.
            glm::vec3 u = axes[(axis + 1) % 3] * sign, v = axes[(axis + 2) % 3];
            glm::vec3 c = n * h;
            glm::vec3 du = u * h, dv = v * h;
            uint32_t i0 = b.Vertex(c - du - dv, n, {0, 0});
            uint32_t i1 = b.Vertex(c + du - dv, n, {1, 0});
            uint32_t i2 = b.Vertex(c + du + dv, n, {1, 1});
            uint32_t i3 = b.Vertex(c - du + dv, n, {0, 1});
            b.QuadIdx(i0, i1, i2, i3);
        }
    b.mesh->closed = true;
    return b.Done("Box");
}

namespace {

// Rings from the top pole down to the polar angle `end` (pi: the whole sphere).
std::vector<Ring> SphereRings(float radius, int rings, float end) {
    std::vector<Ring> rs;
    for (int i = 0; i <= rings; ++i) {
        float theta = end * float(i) / float(rings);
        rs.push_back({radius * std::cos(theta),
                      radius * std::sin(theta),
                      {std::sin(theta), std::cos(theta)},
                      1.f - float(i) / float(rings)});
    }
    return rs;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    Builder b;
    RoundWithLevels(b, std::max(segments, 3), std::max(rings, 2), 3, [&](int s, int r) {
        Revolve(b, SphereRings(radius, r, kPi), s);
        return PatchError(radius, kPi / float(r), 2.f * kPi / float(s));
    });
    b.mesh->closed = true;
    return b.Done("Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Dome(float radius, int segments, int rings) {
    Builder b;
    Revolve(b, SphereRings(radius, std::max(rings, 1), 0.5f * kPi), std::max(segments, 3));
    return b.Done("Dome");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float half = std::max(height * 0.5f - radius, 0.f);
    // Rings per cap: from the pole to the rim; the side joins the two rims.
    auto rings = [&](int hemi) {
        std::vector<Ring> rs;
        for (int i = 0; i <= hemi; ++i) {  // top cap, pole to equator
            float theta = 0.5f * kPi * float(i) / float(hemi);
            rs.push_back({half + radius * std::cos(theta),
                          radius * std::sin(theta),
                          {std::sin(theta), std::cos(theta)},
                          0.f});
        }
        for (int i = 0; i <= hemi; ++i) {  // bottom cap, equator to pole
            float theta = 0.5f * kPi + 0.5f * kPi * float(i) / float(hemi);
            rs.push_back({-half + radius * std::cos(theta),
                          radius * std::sin(theta),
                          {std::sin(theta), std::cos(theta)},
                          0.f});
        }
        const float total = 2.f * half + 2.f * radius;
        for (auto& r : rs) r.v = total > 0 ? (r.y + half + radius) / total : 0.f;
        return rs;
    };
    RoundWithLevels(b, segments, std::max(segments / 4, 2), 1, [&](int s, int hemi) {
        Revolve(b, rings(hemi), s);
        return PatchError(radius, 0.5f * kPi / float(hemi), 2.f * kPi / float(s));
    });
    b.mesh->closed = true;
    return b.Done("Capsule");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    RoundWithLevels(b, segments, 1, 1, [&](int s, int) {
        Revolve(b, {{h, radius, {1, 0}, 1.f}, {-h, radius, {1, 0}, 0.f}}, s);
        Cap(b, h, radius, s, 1.f);
        Cap(b, -h, radius, s, -1.f);
        return PatchError(radius, 0.f, 2.f * kPi / float(s));
    });
    b.mesh->closed = true;
    return b.Done("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Tube(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    Revolve(b, {{h, radius, {1, 0}, 1.f}, {-h, radius, {1, 0}, 0.f}}, segments);
    return b.Done("Tube");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    const int n = subdivisions;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = float(x) / n, v = float(z) / n;
            b.Vertex({(u - 0.5f) * width, 0.f, (0.5f - v) * depth}, {0, 1, 0}, {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            uint32_t a = uint32_t(z * (n + 1) + x);
            b.QuadIdx(a, a + 1, a + n + 2, a + n + 1);
        }
    return b.Done("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Quad(float width, float height) {
    Builder b;
    const float w = width * 0.5f, h = height * 0.5f;
    uint32_t i0 = b.Vertex({-w, -h, 0}, {0, 0, 1}, {0, 0});
    uint32_t i1 = b.Vertex({w, -h, 0}, {0, 0, 1}, {1, 0});
    uint32_t i2 = b.Vertex({w, h, 0}, {0, 0, 1}, {1, 1});
    uint32_t i3 = b.Vertex({-w, h, 0}, {0, 0, 1}, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
    return b.Done("Quad");
}

namespace {

// Parts that end up in one sub-mesh.
struct PartRun {
    const MeshPart* first;
    size_t count;
};

// A part's triangles shifted to where its vertices start (and flipped for a
// mirrored part: a mirroring transform turns the winding inside out).
void CopyTriangles(const uint32_t* src, size_t triangles, uint32_t base, bool mirrored, uint32_t* dst) {
    for (size_t t = 0; t < triangles; ++t, src += 3, dst += 3) {
        dst[0] = src[0] + base;
        dst[1] = src[mirrored ? 2 : 1] + base;
        dst[2] = src[mirrored ? 1 : 2] + base;
    }
}
void AppendTriangles(const uint32_t* src, size_t triangles, uint32_t base, bool mirrored,
                     std::vector<uint32_t>& out) {
    const size_t written = out.size();
    out.resize(written + triangles * 3);
    CopyTriangles(src, triangles, base, mirrored, out.data() + written);
}

// Coarser levels of the combination: level k takes each part's level k (its
// coarsest when it has fewer, its full surface when it has none); the error
// is the largest of the parts', as placed.
void CombineLods(const std::vector<PartRun>& runs, bool subMeshPerRun, Mesh& out) {
    size_t levels = 0;
    for (const PartRun& run : runs)
        for (const MeshPart* part = run.first; part != run.first + run.count; ++part)
            if (part->mesh) levels = std::max(levels, part->mesh->lods().size());
    if (levels == 0) return;
    std::vector<uint32_t> indices;
    std::vector<MeshLod> lods;
    size_t finerCount = out.indices.size();
    for (size_t k = 1; k <= levels; ++k) {
        MeshLod level;
        const size_t levelStart = indices.size();
        uint32_t base = 0;
        for (const PartRun& run : runs) {
            const size_t runStart = indices.size();
            for (const MeshPart* part = run.first; part != run.first + run.count; ++part) {
                if (!part->mesh) continue;
                const Mesh& m = *part->mesh;
                const glm::mat3 linear(part->transform);
                const bool mirrored = glm::determinant(linear) < 0.f;
                const auto& partLods = m.lods();
                if (partLods.empty()) {
                    AppendTriangles(m.indices.data(), m.indices.size() / 3, base, mirrored, indices);
                } else {
                    const MeshLod& l = partLods[std::min(k, partLods.size()) - 1];
                    for (const SubMesh& sub : l.subMeshes)
                        AppendTriangles(m.lodIndices().data() + sub.indexStart, sub.indexCount / 3, base, mirrored,
                                        indices);
                    const float scale = std::max(
                        {glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
                    level.error = std::max(level.error, l.error * scale);
                }
                base += uint32_t(m.positions.size());
            }
            if (subMeshPerRun) level.subMeshes.push_back({uint32_t(runStart), uint32_t(indices.size() - runStart)});
        }
        const size_t count = indices.size() - levelStart;
        if (!subMeshPerRun) level.subMeshes.push_back({uint32_t(levelStart), uint32_t(count)});
        // A level that saves little (the parts are mostly boxes) is not worth its memory.
        if (count * 5 > finerCount * 4 || (!lods.empty() && !(level.error > lods.back().error)) ||
            !(level.error > 0.f)) {
            indices.resize(levelStart);
            continue;
        }
        finerCount = count;
        lods.push_back(std::move(level));
    }
    if (!lods.empty()) out.SetLods(std::move(indices), std::move(lods));
}

// Everything in one pass into arrays sized up front (scenes combine
// thousands of parts per load): placed vertices, turned normals, indices
// shifted (and flipped for mirrored parts) and the bounds on the way.
std::shared_ptr<Mesh> CombineRuns(const std::vector<PartRun>& runs, bool subMeshPerRun) {
    auto out = std::make_shared<Mesh>();
    out->name = "Combined";
    size_t vertexTotal = 0, indexTotal = 0;
    bool any = false, closed = true;
    for (const PartRun& run : runs)
        for (const MeshPart* part = run.first; part != run.first + run.count; ++part)
            if (part->mesh) {
                any = true;
                closed = closed && part->mesh->closed;
                vertexTotal += part->mesh->positions.size();
                indexTotal += part->mesh->indices.size() / 3 * 3;
            }
    out->closed = any && closed;
    out->positions.resize(vertexTotal);
    out->normals.resize(vertexTotal);
    out->uvs.resize(vertexTotal);
    out->indices.resize(indexTotal);
    if (subMeshPerRun) out->subMeshes.reserve(runs.size());
    glm::vec3* positions = out->positions.data();
    glm::vec3* normals = out->normals.data();
    glm::vec2* uvs = out->uvs.data();
    uint32_t* indices = out->indices.data();
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    uint32_t base = 0, written = 0;
    for (const PartRun& run : runs) {
        const uint32_t start = written;
        for (const MeshPart* part = run.first; part != run.first + run.count; ++part) {
            if (!part->mesh) continue;
            const Mesh& m = *part->mesh;
            const glm::mat3 linear(part->transform);
            const glm::vec3 offset(part->transform[3]);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
            const size_t n = m.positions.size();
            const bool hasNormals = m.normals.size() == n;
            const size_t uvCount = std::min(m.uvs.size(), n);
            for (size_t i = 0; i < n; ++i) {
                const glm::vec3 p = linear * m.positions[i] + offset;
                positions[base + i] = p;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                const glm::vec3 nn = hasNormals ? normalMatrix * m.normals[i] : glm::vec3(0, 1, 0);
                const float len = glm::length(nn);
                normals[base + i] = len > 0 ? nn / len : glm::vec3(0, 1, 0);
            }
            std::copy_n(m.uvs.data(), uvCount, uvs + base);
            std::fill(uvs + base + uvCount, uvs + base + n, glm::vec2(0.f));
            // A mirroring transform turns the winding inside out; undo that.
            const bool mirrored = glm::determinant(linear) < 0.f;
            const size_t triangles = m.indices.size() / 3;
            CopyTriangles(m.indices.data(), triangles, base, mirrored, indices + written);
            written += uint32_t(triangles * 3);
            base += uint32_t(n);
        }
        if (subMeshPerRun) out->subMeshes.push_back({start, written - start});
    }
    if (vertexTotal) out->bounds = Bounds::MinMax(lo, hi);
    out->MarkModified();
    CombineLods(runs, subMeshPerRun, *out);
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshFactory::Combine(const std::vector<MeshPart>& parts, bool mergeSubMeshes) {
    std::vector<PartRun> runs;
    if (mergeSubMeshes) {
        runs.push_back({parts.data(), parts.size()});
    } else {
        runs.reserve(parts.size());
        for (const MeshPart& part : parts)
            if (part.mesh) runs.push_back({&part, 1});
    }
    return CombineRuns(runs, !mergeSubMeshes);
}

std::shared_ptr<Mesh> MeshFactory::CombineGroups(const std::vector<std::vector<MeshPart>>& groups) {
    std::vector<PartRun> runs;
    runs.reserve(groups.size());
    for (const auto& group : groups) runs.push_back({group.data(), group.size()});
    return CombineRuns(runs, true);
}

}  // namespace engine
