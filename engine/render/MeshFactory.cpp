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
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        auto& p = mesh->positions;
        auto& n = mesh->normals;
        glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
        mesh->indices.push_back(a);
        mesh->indices.push_back(b);
        mesh->indices.push_back(c);
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::shared_ptr<Mesh> Done(const char* name) {
        mesh->name = name;
        mesh->RecalculateBounds();
        mesh->MarkModified();
        return mesh;
    }
};

// Rings of a surface of revolution around Y joined into quads.
struct Ring {
    float y, radius;
    glm::vec2 normal;  // (radial, y) of the surface normal
    float v;
};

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
    Revolve(b, SphereRings(radius, std::max(rings, 2), kPi), std::max(segments, 3));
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
    const int hemi = std::max(segments / 4, 2);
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
    Revolve(b, rs, segments);
    b.mesh->closed = true;
    return b.Done("Capsule");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    Revolve(b, {{h, radius, {1, 0}, 1.f}, {-h, radius, {1, 0}, 0.f}}, segments);
    Cap(b, h, radius, segments, 1.f);
    Cap(b, -h, radius, segments, -1.f);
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
            const uint32_t* src = m.indices.data();
            const size_t triangles = m.indices.size() / 3;
            for (size_t t = 0; t < triangles; ++t, src += 3, written += 3) {
                indices[written] = src[0] + base;
                indices[written + 1] = src[mirrored ? 2 : 1] + base;
                indices[written + 2] = src[mirrored ? 1 : 2] + base;
            }
            base += uint32_t(n);
        }
        if (subMeshPerRun) out->subMeshes.push_back({start, written - start});
    }
    if (vertexTotal) out->bounds = Bounds::MinMax(lo, hi);
    out->MarkModified();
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
