#pragma once
// CapsuleCollider: a capsule along a local axis (0 X, 1 Y, 2 Z; Y unless
// told) of total `height` (caps included) and `radius`, around `center`.
// The height scales with the axis' scale, the radius with the larger of the
// other two.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.f};
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace engine
