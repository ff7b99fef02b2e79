#pragma once
// Bounds: an axis-aligned box given by its centre and half-extents. Used by
// colliders (world bounds), meshes and renderers. A plain aggregate:
// `Bounds{center, extents}`; build from a full size with FromCenterSize.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size on each axis

    static Bounds FromCenterSize(const glm::vec3& c, const glm::vec3& size) { return {c, size * 0.5f}; }
    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    static Bounds MinMax(const glm::vec3& mn, const glm::vec3& mx) { return FromMinMax(mn, mx); }

    glm::vec3 size() const { return extents * 2.f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }

    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center);
        const glm::vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    // The box around this one after an affine transform.
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.f));
        const glm::mat3 a = glm::mat3(m);
        glm::vec3 e(0.f);
        for (int i = 0; i < 3; ++i) e += glm::abs(a[i]) * extents[i];
        return {c, e};
    }
};

}  // namespace engine
