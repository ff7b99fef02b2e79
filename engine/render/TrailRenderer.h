#pragma once
// TrailRenderer: a ribbon behind a moving object. Each LateUpdate it records
// its object's position (when it moved at least minVertexDistance) and drops
// points older than `time` seconds of game time; the renderer draws the
// points as a camera-facing strip that narrows and fades from head to tail.
#include <deque>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class TrailRenderer : public Behaviour {
public:
    struct Point {
        glm::vec3 position{0.f};
        float time = 0.f;  // game time when recorded
    };

    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.f;  // seconds a point lives
    float startWidth = 1.f;
    float endWidth = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    BlendMode blend = BlendMode::Transparent;

    void Clear() { points_.clear(); }
    void AddPosition(const glm::vec3& p);
    int positionCount() const { return int(points_.size()); }
    glm::vec3 GetPosition(int i) const { return points_.at(size_t(i)).position; }
    const std::deque<Point>& points() const { return points_; }

    void LateUpdate() override;

private:
    std::deque<Point> points_;  // oldest first
};

}  // namespace engine
