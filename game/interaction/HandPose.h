#pragma once
// HandPose: moves the first-person hand model by what its animator plays,
// since clips here carry timing only: a gentle sway when idle, a bob per
// stride when walking, a reach forward and back when picking. It poses
// `model` (a child holding the meshes) around where the scene put it.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class HandPose : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> model;
    float idleSway = 0.01f;   // metres
    float walkBob = 0.035f;   // metres
    float pickReach = 0.25f;  // metres forward at the middle of a pick

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 rest_{0.f};
    glm::quat restRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace game
